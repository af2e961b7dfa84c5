#ifndef TRAILBOUND_SIM_LIBM_H
#define TRAILBOUND_SIM_LIBM_H
/* The simulation's single-precision functions, as C symbols of our own name: musl's
 * implementations (Debian's source package, cmake/sim_math.cmake) compiled into every
 * build, so that the native game and the browser module compute them to the same bits.
 * The system's libm differs between the two in the last bits, and a compiler folds a
 * call of a standard name with a constant argument by rules of its own; these names are
 * neither. Our own code calls them through engine/core/sim_math.h; Bullet, through
 * cmake/sim_math_names.h. sqrt, fabs, floor and ceil are exact in every build and are not
 * here. */
#ifdef __cplusplus
extern "C" {
#endif

float trailbound_sinf(float x);
float trailbound_cosf(float x);
float trailbound_tanf(float x);
float trailbound_asinf(float x);
float trailbound_acosf(float x);
float trailbound_atanf(float x);
float trailbound_atan2f(float y, float x);
float trailbound_expf(float x);
float trailbound_logf(float x);
float trailbound_powf(float x, float y);
float trailbound_fmodf(float x, float y);
float trailbound_hypotf(float x, float y);

#ifdef __cplusplus
}
#endif
#endif
