#include "core/EcCall.h"

#if defined(__i386__)
// __cdecl, arguments at 8(%ebp) on: entry, command (widened to 4 bytes), input,
// inputLength, output, outputLength. %esi is callee-saved in both conventions, so the
// library hands it back unchanged whatever it does with its own arguments.
asm(R"(
    .text
    .globl _HwqxCallEitherConvention
    .def _HwqxCallEitherConvention; .scl 2; .type 32; .endef
_HwqxCallEitherConvention:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    movl %esp, %esi
    pushl 28(%ebp)
    pushl 24(%ebp)
    pushl 20(%ebp)
    pushl 16(%ebp)
    pushl 12(%ebp)
    call *8(%ebp)
    movl %esi, %esp
    popl %esi
    popl %ebp
    ret
)");
#else
extern "C" int HwqxCallEitherConvention(HWQX_EVALUATE_FN entry, uint8_t command, uint8_t* input,
                                        int32_t inputLength, uint8_t* output,
                                        int32_t outputLength) {
    return entry(command, input, inputLength, output, outputLength);
}
#endif
