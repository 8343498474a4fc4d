/* The font rasteriser and rectangle packer Debian's Dear ImGui takes from its
   libstb instead of its own copies. */
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
