/*
 * Hands out one shared set of materials, created empty on first use.
 */
#include "ui/UIMaterials.h"

namespace sv {

UIMaterials& UIMaterials::Current() {
    static UIMaterials materials;
    return materials;
}

}  // namespace sv
