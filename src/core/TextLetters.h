#pragma once

// The letters a text is taken in: as held (form images, screens, files) or as a raw printer job
// prints them (PrinterText), each value cut to its box in those letters.
enum class TextLetters { Held, Printer };
