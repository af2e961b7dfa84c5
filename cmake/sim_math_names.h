/* Included first into every source of Bullet and of musl's functions in
 * cmake/sim_math.cmake: the system's math declarations come in under their own names,
 * then each standard name of a function the simulation computes with means ours
 * (engine/core/sim_libm.h). Bullet's btSin, btCos, btAtan2, ... call sinf, cosf,
 * atan2f, ...; musl's sources define and call them. */
#ifndef TRAILBOUND_SIM_MATH_NAMES_H
#define TRAILBOUND_SIM_MATH_NAMES_H
#include <float.h>
#include <math.h>
#include <stdint.h>
#ifdef __cplusplus
#include <cmath>
#endif

#include "../engine/core/sim_libm.h"

#define sinf trailbound_sinf
#define cosf trailbound_cosf
#define tanf trailbound_tanf
#define asinf trailbound_asinf
#define acosf trailbound_acosf
#define atanf trailbound_atanf
#define atan2f trailbound_atan2f
#define expf trailbound_expf
#define logf trailbound_logf
#define powf trailbound_powf
#define fmodf trailbound_fmodf
#define hypotf trailbound_hypotf

/* musl's helpers and tables, kept clear of the same names in the system's libc. */
#define __sindf trailbound___sindf
#define __cosdf trailbound___cosdf
#define __tandf trailbound___tandf
#define __rem_pio2f trailbound___rem_pio2f
#define __rem_pio2_large trailbound___rem_pio2_large
#define __math_oflowf trailbound___math_oflowf
#define __math_uflowf trailbound___math_uflowf
#define __math_xflowf trailbound___math_xflowf
#define __math_invalidf trailbound___math_invalidf
#define __math_divzerof trailbound___math_divzerof
#define __exp2f_data trailbound___exp2f_data
#define __logf_data trailbound___logf_data
#define __powf_log2_data trailbound___powf_log2_data
/* Declared by musl's libm.h, unused here, but glibc's math.h declares them otherwise. */
#define __sin trailbound___sin
#define __cos trailbound___cos
#define __tan trailbound___tan
#define __sinl trailbound___sinl
#define __cosl trailbound___cosl
#define __tanl trailbound___tanl
#endif
