#include "driver/fpu.hpp"

#include <cstdint>

#include "platform/soft_real.hpp"

namespace vkrt {

void reset_floating_point_unit() {
    softx::flag_word = 0;
#if defined(__x86_64__) || defined(__i386__)
    const uint32_t mxcsr = 0x1F80;  // all exceptions masked, round to nearest
    __asm__ volatile("fninit");     // control word 0x037F, status word clear
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
#endif
}

}  // namespace vkrt
