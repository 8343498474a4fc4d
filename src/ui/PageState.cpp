/*
 * Storage for the page state kept between settings page passes.
 */
#include "src/ui/PageState.h"

PageState pageState;
