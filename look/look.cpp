// The product's one look: palette, fonts and measures.
