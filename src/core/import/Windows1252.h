#pragma once

// The character a byte of windows-1252 text stands for, or -1 for the five bytes the code page
// leaves undefined.
int windows1252CodePoint(unsigned char byte);
