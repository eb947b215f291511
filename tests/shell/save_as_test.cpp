#include "shell/save_as.h"
#include "tests/shell/shell_test.h"

class SaveAsTest : public QObject {
    Q_OBJECT
private slots:
    void extensionRule() {
        QCOMPARE(fundo::WithFdoExtension("/a/mong"), QString("/a/mong.FDO"));
        QCOMPARE(fundo::WithFdoExtension("/a/mong.txt"), QString("/a/mong.txt.FDO"));
        QCOMPARE(fundo::WithFdoExtension("/a/mong.fdo"), QString("/a/mong.fdo"));
        QCOMPARE(fundo::WithFdoExtension("/a/mong.FdO"), QString("/a/mong.FdO"));
    }
};
FUNDO_SHELL_TEST(SaveAsTest);

#include "save_as_test.moc"
