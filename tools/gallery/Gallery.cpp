// Control gallery: draws, from the program's own classes, every skinned control in each
// of its states and the program's windows in both languages, to PNG files, so the look
// can be checked without the program (and the README's pictures come from here).
//   gallery <output folder> [picture ...]
// Pictures: controls, graph, main, output, dialogs, report; all of them when none is named.

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <functional>

#include "tools/gallery/GallerySheet.h"

namespace {

struct Picture {
    const char* name;
    std::function<bool(const QString& out)> draw;
};

bool BothLanguages(const QString& out, bool (*draw)(const QString&, bool))
{
    bool ok = true;
    for (bool chinese : {false, true})
        ok = draw(out, chinese) && ok;
    return ok;
}

const Picture kPictures[] = {
    {"controls", gallery::DrawControlSheets},
    {"graph", gallery::DrawGraph},
    {"main",
     [](const QString& out) {
         bool ok = true;
         for (bool chinese : {false, true})
             for (bool connected : {false, true})
                 ok = gallery::DrawMainForm(out, chinese, connected) && ok;
         return ok;
     }},
    {"output", [](const QString& out) { return BothLanguages(out, gallery::DrawOutputPage); }},
    {"dialogs", [](const QString& out) { return BothLanguages(out, gallery::DrawDialogs); }},
    {"report", gallery::DrawPrintedPage},
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(out);
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    bool ok = true;
    for (const QString& name : wanted) {
        bool known = false;
        for (const Picture& p : kPictures)
            known = known || name == QLatin1String(p.name);
        if (!known) {
            std::fprintf(stderr, "gallery: no picture called %s\n", qPrintable(name));
            ok = false;
        }
    }
    for (const Picture& p : kPictures)
        if (wanted.isEmpty() || wanted.contains(QLatin1String(p.name)))
            ok = p.draw(out) && ok;
    return ok ? 0 : 1;
}
