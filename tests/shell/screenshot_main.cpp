// Pictures of the windows for a person to look at, rendered by the
// offscreen platform: `shell_screenshots FOLDER [CLASS [QTEST OPTIONS]]`
// writes PNG files into FOLDER, made when missing. The classes find the
// folder in FUNDO_SHOTS_DIR.
#include <QDir>

#include <cstdio>
#include <vector>

#include "tests/shell/shell_test.h"

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fputs("usage: shell_screenshots FOLDER [CLASS [QTEST OPTIONS]]\n", stderr);
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make the folder %s\n", argv[1]);
        return 2;
    }
    qputenv("FUNDO_SHOTS_DIR", folder.toLocal8Bit());
    // The runner sees the arguments after the folder.
    std::vector<char*> args{argv[0]};
    args.insert(args.end(), argv + 2, argv + argc);
    args.push_back(nullptr);
    return fundo::testing::RunShellTests(static_cast<int>(args.size()) - 1, args.data());
}
