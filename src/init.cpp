/*
 * Registers the package's .Call entry points with R when its library is loaded.
 */
#include "dovix.h"
#include <R_ext/Rdynload.h>

namespace {

const R_CallMethodDef callMethods[] = {
    {"rdovix_c", reinterpret_cast<DL_FUNC>(&rdovix_c), 2},
    {"gcrp_c",   reinterpret_cast<DL_FUNC>(&gcrp_c),   3},
    {NULL,       NULL,                                 0}
};

}  // namespace

extern "C" attribute_visible void R_init_dovix(DllInfo *dll)
{
    R_registerRoutines(dll, NULL, callMethods, NULL, NULL);
    // Lookups by name now find only routines in the table.
    R_useDynamicSymbols(dll, FALSE);
}
