#include "output/program_fonts.h"

#include <QFont>
#include <QString>

namespace fundo {

void SubstituteProgramFonts() {
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QString::fromUtf8(kProgramSansFamily));
    QFont::insertSubstitution(QStringLiteral("vnMono"), QString::fromUtf8(kProgramMonoFamily));
}

}  // namespace fundo
