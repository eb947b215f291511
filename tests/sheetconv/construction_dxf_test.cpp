// The construction sheet's DXF as a file: its layers follow the plot table,
// and it replaces its target only when complete. What a reader finds in it
// is checked by construction_dxf_test.py.
#include "sheetconv/construction_dxf.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "model/file_io.h"
#include "tests/common/scratch_dir.h"
#include "tests/sheetconv/construction_cases.h"

namespace fundo {
namespace {

using testing::ScratchDir;

ConstructionSheet FirstSheet() { return BuildConstructionSheet(testing::ConstructionCases().front().input); }

// Each kind of the views plots with the pen its lines are drawn with on the
// PDF; the frame with the frame's weight. Colours outside the table have no
// pen (0 is BYBLOCK, 10 the first beyond it).
TEST(ConstructionDxf, LayersPlotWithTheDrawingsPens) {
    for (const LayerStyle& s : kLayerStyles) {
        const char* name = ConstructionDxfLayerOf(s.layer);
        const auto& l = kConstructionDxfLayers[static_cast<std::size_t>(s.layer)];
        EXPECT_STREQ(l.name, name);
        EXPECT_EQ(PlotPenWeight(l.colour), s.paperWeight) << name;
    }
    std::set<std::string> names;
    for (const ConstructionDxfLayer& l : kConstructionDxfLayers) {
        names.insert(l.name);
        EXPECT_TRUE(PlotPenWeight(l.colour).has_value()) << l.name;
    }
    EXPECT_EQ(names.size(), kConstructionDxfLayers.size());

    const ConstructionSheet sheet = FirstSheet();
    const auto* frame = std::get_if<PolylineShape>(&sheet.paperSpace.entities.front().shape);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(sheet.paperSpace.entities.front().layer, Layer::Outline);
    EXPECT_EQ(PlotPenWeight(kConstructionDxfLayers[8].colour), frame->width);
    EXPECT_STREQ(kConstructionDxfLayers[8].name, "FRAME");

    EXPECT_EQ(PlotPenWeight(0), std::nullopt);
    EXPECT_EQ(PlotPenWeight(9), 0.13);
    EXPECT_EQ(PlotPenWeight(10), std::nullopt);
}

// The same sheet gives the same bytes, whichever way the file is written
// and however often.
TEST(ConstructionDxf, SameSheetSameBytes) {
    const ConstructionSheet sheet = FirstSheet();
    const ScratchDir dir;
    WriteConstructionDxf(sheet, dir.File("vô danh.dxf"), TemporaryKind::Anonymous);
    WriteConstructionDxf(sheet, dir.File("có tên.dxf"), TemporaryKind::Named);
    WriteConstructionDxf(sheet, dir.File("có tên.dxf"), TemporaryKind::Named);
    const std::string a = ReadWholeFile(dir.File("vô danh.dxf"), std::size_t{1} << 30);
    EXPECT_EQ(ReadWholeFile(dir.File("có tên.dxf"), std::size_t{1} << 30), a);
    EXPECT_EQ(a.rfind("EOF\n"), a.size() - 4);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"có tên.dxf", "vô danh.dxf"}));
}

// A folder is no file to replace: refused, left empty, nothing beside it.
TEST(ConstructionDxf, FolderIsRefused) {
    const ConstructionSheet sheet = FirstSheet();
    const ScratchDir dir;
    const std::string folder = dir.File("thu muc.dxf");
    ASSERT_TRUE(std::filesystem::create_directory(testing::Utf8Path(folder)));
    try {
        WriteConstructionDxf(sheet, folder);
        ADD_FAILURE() << "a folder was written over";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), folder);
        EXPECT_EQ(e.reason(), ErrorReason(EISDIR));
    }
    EXPECT_TRUE(std::filesystem::is_empty(testing::Utf8Path(folder)));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"thu muc.dxf"}));
}

#ifndef _WIN32
// A file-size limit the sheet exceeds, as a full disk would: the write
// fails with EFBIG, the old file stays and nothing is left beside it, for
// both kinds of temporary file. Run in a child, where the limit stays.
TEST(ConstructionDxf, FailingWriteKeepsTheOldFile) {
    const ConstructionSheet sheet = FirstSheet();
    for (TemporaryKind kind : {TemporaryKind::Anonymous, TemporaryKind::Named}) {
        const ScratchDir dir;
        const std::string path = dir.File("mong.dxf");
        WriteFileAtomically(path, "old");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit { 16384, 16384 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            int code = 0;
            try {
                WriteConstructionDxf(sheet, path, kind);
            } catch (const FileError& e) {
                code = e.path() == path && e.reason() == ErrorReason(EFBIG) ? 2 : 3;
            } catch (...) {
                code = 4;
            }
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
        EXPECT_EQ(ReadWholeFile(path), "old");
        EXPECT_EQ(dir.Names(), (std::vector<std::string>{"mong.dxf"}));
    }
}
#endif

}  // namespace
}  // namespace fundo
