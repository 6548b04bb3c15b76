// The core in WebAssembly, behind the functions of web/WebCore.cpp.
import SchallwandelCore from './schallwandel_core.js';
import { CoreBytes } from './CoreBytes.js';

// Instantiates the core from its bytes, given to emscripten's module as wasmBinary so that
// it fetches nothing, and returns its functions and a view of the Surface's pixels.
export async function LoadCore() {
    const module = await SchallwandelCore({ wasmBinary: await CoreBytes() });
    const core = {
        FormCreate: module._FormCreate,
        ResetWaves: module._ResetWaves,
        ClearSurface: module._ClearSurface,
        RestartPace: module._RestartPace,
        RunDuePasses: module._RunDuePasses,
        PassesPerFrame: module._PassesPerFrameAt,
        SceneDescription: (sourceSpeed) => module.UTF8ToString(module._DescribeScene(sourceSpeed)),
        // The read-out of a source-speed position with the given decimal point, "0,500".
        SpeedReadout: (position, decimalPoint) =>
            module.UTF8ToString(module._SourceSpeedReadout(position, decimalPoint.codePointAt(0))),
        // A simulation-speed position as a screen reader says it, "25 von 50".
        SimulationSpeedText: (position, maximum) =>
            module.UTF8ToString(module._SimulationSpeedReadout(position, maximum)),
        // The Surface's bytes and size; valid after FormCreate.
        SurfacePixels: () => {
            const width = module._SurfacePixelWidth();
            const height = module._SurfacePixelHeight();
            const bytes = new Uint8ClampedArray(module.HEAPU8.buffer, module._SurfaceBits(), width * height * 4);
            return { bytes, width, height };
        },
    };
    return core;
}
