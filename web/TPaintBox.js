// The drawing area: a canvas that shows the core's Surface one pixel to one, and says in
// words what it shows.

export class TPaintBox {
    // canvas shows pixels, the Surface's 0xffRRGGBB words as bytes B, G, R, A (all gray, so
    // that red and blue may swap unseen), width by height; description is the element that
    // gives the canvas its accessible description.
    constructor(canvas, pixels, width, height, description) {
        this.context = canvas.getContext('2d', { alpha: false });
        // One ImageData over the core's memory, made once: a copy reads the Surface as it is.
        this.image = new ImageData(pixels, width, height);
        this.description = description;
    }

    // Puts the Surface on the screen.
    CopyImage() { this.context.putImageData(this.image, 0, 0); }

    // Says what the drawing area shows.
    Describe(text) {
        if (this.description.textContent !== text) this.description.textContent = text;
    }
}
