#pragma once
// Where the drawing of a frame's screen cameras went, pass by pass, in seconds.
// The renderer fills it only when asked to wait for the GPU after each pass
// (benchmarks): once as time on the clock and once as the processor time of
// every thread of the process, a software renderer's own threads included,
// which holds steadier than the clock on a busy machine.
//   PassTimes sum; sum += renderer.stats().wall;
namespace fc {

struct PassTimes {
    double shadows = 0.0;  // the sun's shadow map
    double depth = 0.0;    // the solid world's depth
    double lit = 0.0;      // the solid world lit and textured
    double sky = 0.0;      // the sky behind it
    double effects = 0.0;  // particles, lines and see-through things
    double upscale = 0.0;  // the smaller picture stretched over the window

    PassTimes& operator+=(const PassTimes& o) {
        shadows += o.shadows;
        depth += o.depth;
        lit += o.lit;
        sky += o.sky;
        effects += o.effects;
        upscale += o.upscale;
        return *this;
    }
};

}  // namespace fc
