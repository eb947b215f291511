// fundo-draw: the figures without the desktop. Loads and calculates a data
// file as fundo-calc does, then writes the stress diagram as the window
// draws it and/or its printed page. Uses Qt's fonts and painters on the
// offscreen platform; no window is ever shown.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "cli/calc_tool.h"
#include "drawing/stress_diagram.h"
#include "engine/calculation.h"
#include "model/file_io.h"
#include "model/problem.h"
#include "model/scripted_ui.h"
#include "shell/dialog_kit.h"
#include "shell/figure_files.h"
#include "shell/qt_canvas.h"

namespace {

const char* kUsage =
    "Cách dùng: fundo-draw [--answers TỆP] [--screen RỘNGxCAO] [--stress RA.(WMF|EMF|svg|pdf|png)]\n"
    "                      [--stress-print RA.pdf] [--] TỆP.FDO\n";

const char* kTooFewPoints = "Số lớp phân tố phải lớn hơn 2 mới vẽ đựoc . Kết thúc vẽ";

struct Options {
    std::string answers, stress, stressPrint, dataFile;
    int screenWidth = 800;
    int screenHeight = 600;
};

bool ParseScreen(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    try {
        std::size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        if (used != x) {
            return false;
        }
        height = std::stoi(text.substr(x + 1), &used);
        return used == text.size() - x - 1 && width > 0 && height > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// 0 when the arguments are usable, otherwise the exit code.
int ParseArguments(const std::vector<std::string>& args, Options& o) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                return false;
            }
            into = args[++i];
            return true;
        };
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && a == "--answers") {
            if (!value(o.answers)) return 2;
        } else if (!optionsEnded && a == "--stress") {
            if (!value(o.stress)) return 2;
        } else if (!optionsEnded && a == "--stress-print") {
            if (!value(o.stressPrint)) return 2;
        } else if (!optionsEnded && a == "--screen") {
            std::string size;
            if (!value(size) || !ParseScreen(size, o.screenWidth, o.screenHeight)) return 2;
        } else if (!optionsEnded && (a == "--help" || a == "-h")) {
            std::cout << kUsage;
            std::exit(0);
        } else if (!optionsEnded && !a.empty() && a[0] == '-' && a != "-") {
            std::cerr << "Tham số không hợp lệ: " << a << "\n";
            return 2;
        } else if (o.dataFile.empty()) {
            o.dataFile = a;
        } else {
            return 2;
        }
    }
    if (o.dataFile.empty() || (o.stress.empty() && o.stressPrint.empty())) {
        return 2;
    }
    for (const std::string* out : {&o.stress, &o.stressPrint}) {
        if (!out->empty() && fundo::FigureFormatOf(*out) == fundo::FigureFormat::Unknown) {
            std::cerr << "Kiểu tệp không được hỗ trợ: " << *out << "\n";
            return 2;
        }
    }
    if (!o.stressPrint.empty() && fundo::FigureFormatOf(o.stressPrint) != fundo::FigureFormat::Pdf) {
        std::cerr << "Trang in chỉ ghi được ra tệp PDF: " << o.stressPrint << "\n";
        return 2;
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    Options o;
    if (const int code = ParseArguments(args, o); code != 0) {
        std::cerr << kUsage;
        return code;
    }
    fundo::ScriptedUserInterface ui;
    ui.onNotice = [](const std::string& text) { std::cerr << text << "\n"; };
    fundo::Problem problem;
    if (!fundo::LoadAnswers(o.answers, ui, std::cerr) || !fundo::LoadProblem(o.dataFile, problem, ui, std::cerr)) {
        return 2;
    }
    if (!fundo::RunCalculation(problem, ui)) {
        return 1;
    }
    if (problem.results.pointCount < 2) {
        ui.ShowNotice(kTooFewPoints);
        return 1;
    }
    fundo::SubstituteProgramFonts();
    const fundo::QtTextMetrics metrics;
    try {
        if (!o.stress.empty()) {
            const fundo::StressLayout layout = fundo::StressLayoutFor(o.screenWidth, o.screenHeight);
            fundo::WriteFigureFile(fundo::RecordStressDiagram(problem, layout, metrics), metrics, o.stress);
        }
        if (!o.stressPrint.empty()) {
            fundo::PrintToPdfFile(o.stressPrint, metrics, [&](fundo::Canvas& canvas, int width, int height) {
                fundo::DrawStressPrint(problem, width, height, canvas);
            });
        }
    } catch (const fundo::FileError& e) {
        std::cerr << "Không ghi được tệp " << e.path() << " : " << e.reason() << "\n";
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Figures need fonts, not a display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    try {
        QApplication app(argc, argv);
        std::vector<std::string> args;
        for (const QString& a : QApplication::arguments().mid(1)) {
            args.push_back(a.toStdString());
        }
        return Run(args);
    } catch (const std::bad_alloc&) {
        std::fputs("Không đủ bộ nhớ để tiếp tục\n", stderr);
        return 2;
    }
}
