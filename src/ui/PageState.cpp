#include "ui/PageState.h"

PageState pageState;
