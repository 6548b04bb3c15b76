// The core's WebAssembly, beside the page on the site.

export async function CoreBytes() {
    const response = await fetch(new URL('schallwandel_core.wasm', import.meta.url));
    if (!response.ok) throw new Error(`schallwandel_core.wasm: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
}
