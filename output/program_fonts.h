// The fonts the program's figures and windows ask for by name, pinned to
// fonts of our own choice so the look does not depend on the machine.
#pragma once

namespace fundo {

// The fonts the names "Tahoma" and "vnMono" stand for. Both carry every
// Vietnamese letter; Liberation Mono (fonts-liberation2) is fixed-width for
// all of them, where DejaVu Sans Mono lacks 46 and a proportional fallback
// would shift a report's columns.
inline constexpr const char* kProgramSansFamily = "DejaVu Sans";
inline constexpr const char* kProgramMonoFamily = "Liberation Mono";

// Pins the fonts asked for by name to the families above, so the look does
// not depend on the other fonts of the machine. On Windows the two families
// come with the program (its fonts/ folder) and are registered here first;
// "Tahoma" is substituted only where it is not installed. Needs the
// application object.
void SubstituteProgramFonts();

}  // namespace fundo
