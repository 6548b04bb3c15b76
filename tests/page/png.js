// Reads the PNG pictures that the browsers' screenshots are: 8 bits a channel, gray, RGB or
// RGBA, not interlaced.
'use strict';
const zlib = require('node:zlib');

// The picture as { width, height, gray(x, y), rgb(x, y) }.
function DecodePng(buffer) {
    let offset = 8;
    let width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < buffer.length) {
        const length = buffer.readUInt32BE(offset);
        const type = buffer.toString('latin1', offset + 4, offset + 8);
        const body = buffer.subarray(offset + 8, offset + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colorType, , , interlace] = body.subarray(8, 13);
            channels = { 0: 1, 2: 3, 6: 4 }[colorType];
            if (depth !== 8 || !channels || interlace) throw new Error('unsupported PNG');
        } else if (type === 'IDAT') {
            data.push(body);
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = pixels.subarray(y * stride, (y + 1) * stride);
        const prior = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = prior[i];
            const c = i >= channels ? prior[i - channels] : 0;
            let predicted = 0;
            if (filter === 1) predicted = a;
            else if (filter === 2) predicted = b;
            else if (filter === 3) predicted = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            out[i] = (line[i] + predicted) & 0xff;
        }
    }
    const at = (x, y) => y * stride + x * channels;
    return {
        width, height,
        rgb: (x, y) => {
            const i = at(x, y);
            return channels === 1 ? [pixels[i], pixels[i], pixels[i]] : [pixels[i], pixels[i + 1], pixels[i + 2]];
        },
        // The gray level of a pixel whose red, green and blue are equal, else -1.
        gray: (x, y) => {
            const i = at(x, y);
            if (channels === 1) return pixels[i];
            return pixels[i] === pixels[i + 1] && pixels[i + 1] === pixels[i + 2] ? pixels[i] : -1;
        },
    };
}

module.exports = { DecodePng };
