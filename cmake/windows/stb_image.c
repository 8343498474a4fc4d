/* The PNG reader the Linux build takes from Debian's libstb. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
