#pragma once
// Resources of the skin test programs besides the shipped archive (TAR 149): image
// fixtures written at build time by make_button_fixtures.py.
#define IDR_TEST_ANIM3      301  // GIF, 3 frames (red, green, blue), delays 10, 20, 30
#define IDR_TEST_ANIM_SLOW  302  // GIF, 2 frames (yellow, cyan), 5 s each
#define IDR_TEST_STRIP301   303  // BMP, 301 x 64: four 75-pixel cells and one more column
