// jov433-manual: renders the user manual (Markdown) to the PDF the Help menu opens. Runs at build
// time: jov433-manual IN.md OUT.pdf
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char **argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A build machine has no display; fonts and the PDF writer work on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: jov433-manual IN.md OUT.pdf\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "jov433-manual: cannot read %s: %s\n", qPrintable(args[1]),
                     qPrintable(in.errorString()));
        return 1;
    }
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    doc.setMarkdown(QString::fromUtf8(in.readAll()));

    const QString out = args[2];
    QDir().mkpath(QFileInfo(out).absolutePath());
    // Written beside the target and renamed over it, so a failed run never leaves half a manual.
    const QString temp = out + QStringLiteral(".part");
    {
        QPdfWriter pdf(temp);
        pdf.setTitle(QStringLiteral("JOV433 User Manual"));
        pdf.setCreator(QStringLiteral("JOV433"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        doc.print(&pdf);
    }
    if (QFileInfo(temp).size() == 0) {
        std::fprintf(stderr, "jov433-manual: cannot write %s\n", qPrintable(temp));
        QFile::remove(temp);
        return 1;
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out)) {
        std::fprintf(stderr, "jov433-manual: cannot write %s\n", qPrintable(out));
        return 1;
    }
    return 0;
}
