// qmvozo-render: a recording drawn by the viewer's own plot into a PNG, and
// what the window would list, without a display. See README.md.
#include "RenderCommand.h"
#include "RuntimeDir.h"
#include "ViewerFonts.h"

#include <QApplication>

#include <cstdio>

namespace {

void WriteLine(std::FILE *to, const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

} // namespace

int main(int argc, char **argv)
{
    // No display needed: Qt's offscreen platform unless one is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ProvideRuntimeDir();
    QApplication app(argc, argv);
    SubstituteDesignFonts();
    const int rc = RunRenderCommand(app.arguments().mid(1), {[](const QString &l) { WriteLine(stdout, l); },
                                                             [](const QString &l) { WriteLine(stderr, l); }});
    std::fflush(stdout);
    return rc;
}
