// The sixteen colours of the graphics mode, by the numbers the drawing operations take. The
// names are those of the standard palette every mode switch loads; the game screen darkens
// BLUE (its background) at start-up.
#pragma once

constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6,
              LIGHT_GREY = 7, DARK_GREY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
              LIGHT_RED = 12, LIGHT_MAGENTA = 13, YELLOW = 14, WHITE = 15;
