// jov433-manual: renders the user manual (Markdown) to the PDF the Help menu opens, with a table
// of contents, page numbers and bookmarks, and to an HTML page for readers without a PDF viewer.
// Runs at build time:
//   jov433-manual IN.md OUT.pdf [--html OUT.html]
// Pictures named in the manual are looked up beside OUT.pdf (images/NAME.png); a missing picture
// fails the run, so the manual never ships with a hole.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextTable>

#include <cstdio>
#include <memory>

namespace {

// The page: A4 with 20 mm margins, laid out at 96 units per inch (the text layout's own unit).
constexpr qreal LayoutDpi = 96.0;
constexpr qreal PageWidthMm = 210.0, PageHeightMm = 297.0, MarginMm = 20.0;
qreal mmToLayout(qreal mm)
{
    return mm / 25.4 * LayoutDpi;
}
const qreal ContentWidth = mmToLayout(PageWidthMm - 2 * MarginMm);
const qreal ContentHeight = mmToLayout(PageHeightMm - 2 * MarginMm);
// Pictures are drawn at this share of their screen size, and never wider than the text.
constexpr qreal PictureScale = 0.72;

// A line of the contents that takes the reader to its heading when clicked.
struct ContentsLink
{
    int page = 0; // 0-based page of the line
    QRectF rect;  // on that page, layout units from the top left of the text area
    int heading = 0;
};

struct Heading
{
    int level = 0;
    QString text;
    QString anchor;
    int page = 0; // 0-based
    qreal y = 0;  // top within its page, layout units
};

void fail(const QString &text)
{
    std::fprintf(stderr, "jov433-manual: %s\n", qPrintable(text));
}

QFont bodyFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    return font;
}

// The Markdown as a document: pictures resolved beside the output, scaled to the page for print.
bool loadDocument(QTextDocument &doc, const QString &markdown, const QString &imageDir,
                  bool forPrint, QStringList *missing)
{
    doc.setDefaultFont(bodyFont());
    doc.setBaseUrl(QUrl::fromLocalFile(imageDir + u'/'));
    doc.setMarkdown(markdown);
    doc.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("JOV433 User Manual"));
    QList<QPair<int, QTextImageFormat>> images; // position, format
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                images << qMakePair(f.position(), f.charFormat().toImageFormat());
        }
    for (auto &[pos, format] : images) {
        const QString path = QDir(imageDir).filePath(format.name());
        const QImage image(path);
        if (image.isNull()) {
            *missing << path;
            continue;
        }
        if (!forPrint)
            continue;
        qreal w = image.width() * PictureScale;
        qreal h = image.height() * PictureScale;
        if (w > ContentWidth) {
            h *= ContentWidth / w;
            w = ContentWidth;
        }
        if (h > ContentHeight * 0.8) {
            w *= ContentHeight * 0.8 / h;
            h = ContentHeight * 0.8;
        }
        format.setWidth(w);
        format.setHeight(h);
        QTextCursor c(&doc);
        c.setPosition(pos);
        c.setPosition(pos + 1, QTextCursor::KeepAnchor);
        c.setCharFormat(format);
    }
    return missing->isEmpty();
}

// Names the chapter and section headings and gives each an anchor; chapters start on a new page
// in print.
QList<Heading> markHeadings(QTextDocument &doc, bool forPrint)
{
    QList<Heading> headings;
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 2 || level > 3)
            continue;
        Heading h;
        h.level = level;
        h.text = b.text().trimmed();
        h.anchor = QStringLiteral("sec-%1").arg(++n);
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorNames({h.anchor});
        c.mergeCharFormat(anchor);
        if (forPrint && level == 2) {
            QTextBlockFormat bf = b.blockFormat();
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(bf);
        }
        headings << h;
    }
    return headings;
}

// The table of contents after the title: one line per chapter and section, with its page number
// in print or as a link on the web page. Returns the table so print can fill in the numbers.
QTextTable *insertContents(QTextDocument &doc, const QList<Heading> &headings, bool forPrint)
{
    QTextBlock title = doc.begin();
    while (title.isValid() && title.blockFormat().headingLevel() != 1)
        title = title.next();
    QTextCursor c(title.isValid() ? title : doc.begin());
    c.movePosition(QTextCursor::EndOfBlock);
    QTextBlockFormat heading;
    heading.setHeadingLevel(0);
    heading.setTopMargin(12);
    heading.setBottomMargin(6);
    QTextCharFormat headingChars;
    headingChars.setFontPointSize(14);
    headingChars.setFontWeight(QFont::Bold);
    c.insertBlock(heading, headingChars);
    c.insertText(QStringLiteral("Contents"));

    QTextTableFormat tf;
    tf.setBorder(0);
    tf.setCellPadding(1);
    tf.setCellSpacing(0);
    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    tf.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 90),
                                  QTextLength(QTextLength::PercentageLength, 10)});
    QTextTable *table = c.insertTable(int(headings.size()), 2, tf);
    for (int i = 0; i < headings.size(); ++i) {
        const Heading &h = headings[i];
        QTextCursor cell = table->cellAt(i, 0).firstCursorPosition();
        QTextBlockFormat bf;
        bf.setLeftMargin(h.level == 3 ? 24 : 0);
        bf.setTopMargin(h.level == 2 ? 3 : 0);
        cell.setBlockFormat(bf);
        QTextCharFormat cf;
        cf.setFontWeight(h.level == 2 ? QFont::Bold : QFont::Normal);
        if (!forPrint) {
            cf.setAnchor(true);
            cf.setAnchorHref(u'#' + h.anchor);
        }
        cell.insertText(h.text, cf);
        QTextCursor page = table->cellAt(i, 1).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        right.setTopMargin(h.level == 2 ? 3 : 0);
        page.setBlockFormat(right);
    }
    return table;
}

// Where each heading landed: page and height on the page.
void locateHeadings(QTextDocument &doc, QList<Heading> &headings)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    int i = 0;
    for (QTextBlock b = doc.begin(); b.isValid() && i < headings.size(); b = b.next()) {
        const int level = b.blockFormat().headingLevel();
        if (level < 2 || level > 3 || b.text().trimmed() != headings[i].text)
            continue;
        const qreal top = layout->blockBoundingRect(b).top();
        headings[i].page = int(top / ContentHeight);
        headings[i].y = top - headings[i].page * ContentHeight;
        ++i;
    }
}

// The text layout has no "keep with next": the block number of the first heading whose following
// paragraph (or picture) does not fit below it on its page, or -1.
int firstOrphanHeading(QTextDocument &doc)
{
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlock next = b.next();
        if (b.blockFormat().headingLevel() < 2 || !next.isValid() ||
            b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            continue;
        const int page = int(layout->blockBoundingRect(b).top() / ContentHeight);
        if (layout->blockBoundingRect(next).bottom() > (page + 1) * ContentHeight)
            return b.blockNumber();
    }
    return -1;
}

void fillPageNumbers(QTextTable *table, const QList<int> &pages)
{
    for (int i = 0; i < pages.size() && i < table->rows(); ++i)
        table->cellAt(i, 1).firstCursorPosition().insertText(QString::number(pages[i] + 1));
}

QByteArray pdfText(const QString &text)
{
    // UTF-16BE with a byte-order mark, as hex: any character of a heading survives.
    QByteArray hex = "<FEFF";
    for (QChar ch : text)
        hex += QByteArray::number(ch.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex + '>';
}

// QPdfWriter has no bookmarks: they are appended to the finished file as an incremental update
// (a new catalog naming an outline), which every PDF reader applies on top of the original.
bool addOutline(const QString &path, const QList<Heading> &headings,
                const QList<ContentsLink> &links, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite)) {
        *error = f.errorString();
        return false;
    }
    const QByteArray pdf = f.readAll();
    const qsizetype sx = pdf.lastIndexOf("startxref");
    const qsizetype tr = pdf.lastIndexOf("trailer");
    if (sx < 0 || tr < 0) {
        *error = QStringLiteral("no cross-reference table");
        return false;
    }
    const QByteArray trailer = pdf.mid(tr, sx - tr);
    auto number = [](const QByteArray &text, const char *pattern) {
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(pattern)).match(QString::fromLatin1(text));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    };
    const qint64 prevXref = number(pdf.mid(sx), "startxref\\s+(\\d+)");
    const qint64 size = number(trailer, "/Size\\s+(\\d+)");
    const qint64 root = number(trailer, "/Root\\s+(\\d+)\\s+0\\s+R");
    const qint64 info = number(trailer, "/Info\\s+(\\d+)\\s+0\\s+R");
    if (prevXref < 0 || size < 0 || root < 0) {
        *error = QStringLiteral("unreadable trailer");
        return false;
    }
    auto object = [&](qint64 id) {
        const QByteArray head = '\n' + QByteArray::number(id) + " 0 obj";
        const qsizetype at = pdf.indexOf(head);
        const qsizetype end = at < 0 ? -1 : pdf.indexOf("endobj", at);
        return at < 0 || end < 0 ? QByteArray() : pdf.mid(at + head.size(), end - at - head.size());
    };
    QByteArray catalog = object(root).trimmed();
    const qint64 pagesId = number(catalog, "/Pages\\s+(\\d+)\\s+0\\s+R");
    const QByteArray pagesObj = object(pagesId);
    const qsizetype kidsAt = pagesObj.indexOf("/Kids");
    QList<qint64> pages;
    if (kidsAt >= 0) {
        const QByteArray kids = pagesObj.mid(kidsAt, pagesObj.indexOf(']', kidsAt) - kidsAt);
        const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
        for (auto it = ref.globalMatch(QString::fromLatin1(kids)); it.hasNext();)
            pages << it.next().captured(1).toLongLong();
    }
    if (!catalog.startsWith("<<") || !catalog.endsWith(">>") || pages.isEmpty()) {
        *error = QStringLiteral("unreadable catalog or page tree");
        return false;
    }

    // Objects: the outline root, then one per heading.
    const qint64 outlineId = size;
    QList<qint64> ids;
    for (int i = 0; i < headings.size(); ++i)
        ids << size + 1 + i;
    QList<int> parent(headings.size(), -1);
    QList<QList<int>> children(headings.size() + 1); // index headings.size() = the root
    for (int i = 0, chapter = -1; i < headings.size(); ++i) {
        if (headings[i].level == 2 || chapter < 0) {
            chapter = i;
            children[headings.size()] << i;
        } else {
            parent[i] = chapter;
            children[chapter] << i;
        }
    }
    const qreal pageHeightPt = PageHeightMm / 25.4 * 72.0;
    const qreal marginPt = MarginMm / 25.4 * 72.0;
    QByteArray update = "\n";
    QMap<qint64, qint64> offsets;
    auto write = [&](qint64 id, const QByteArray &body) {
        offsets[id] = pdf.size() + update.size();
        update += QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n";
    };
    const QList<int> &top = children[headings.size()];
    write(outlineId, "<< /Type /Outlines /First " + QByteArray::number(ids[top.first()]) +
                         " 0 R /Last " + QByteArray::number(ids[top.last()]) + " 0 R /Count " +
                         QByteArray::number(top.size()) + " >>");
    for (int i = 0; i < headings.size(); ++i) {
        const Heading &h = headings[i];
        const QList<int> &siblings = parent[i] < 0 ? top : children[parent[i]];
        const qsizetype k = siblings.indexOf(i);
        const qint64 pageId = pages.value(qBound(0, h.page, int(pages.size()) - 1));
        const qreal y = pageHeightPt - marginPt - h.y * 72.0 / LayoutDpi + 6;
        QByteArray body = "<< /Title " + pdfText(h.text) + " /Parent " +
                          QByteArray::number(parent[i] < 0 ? outlineId : ids[parent[i]]) +
                          " 0 R /Dest [" + QByteArray::number(pageId) + " 0 R /XYZ " +
                          QByteArray::number(qRound(marginPt)) + ' ' +
                          QByteArray::number(qRound(y)) + " 0]";
        if (k > 0)
            body += " /Prev " + QByteArray::number(ids[siblings[k - 1]]) + " 0 R";
        if (k + 1 < siblings.size())
            body += " /Next " + QByteArray::number(ids[siblings[k + 1]]) + " 0 R";
        if (!children[i].isEmpty())
            body += " /First " + QByteArray::number(ids[children[i].first()]) + " 0 R /Last " +
                    QByteArray::number(ids[children[i].last()]) + " 0 R /Count -" +
                    QByteArray::number(children[i].size());
        write(ids[i], body + " >>");
    }
    // The lines of the contents as links: each page's annotation array (Qt writes one, empty)
    // is written again holding them.
    QMap<qint64, QList<qint64>> pageLinks; // annotation array id -> link objects
    qint64 nextId = outlineId + headings.size() + 1;
    for (const ContentsLink &link : links) {
        const QByteArray page = object(pages.value(link.page, -1));
        const qint64 annots = number(page, "/Annots\\s+(\\d+)\\s+0\\s+R");
        if (annots < 0 || !object(annots).trimmed().startsWith('['))
            continue;
        const Heading &h = headings[link.heading];
        auto x = [&](qreal v) {
            return QByteArray::number(marginPt + v * 72.0 / LayoutDpi, 'f', 1);
        };
        auto y = [&](qreal v) {
            return QByteArray::number(pageHeightPt - marginPt - v * 72.0 / LayoutDpi, 'f', 1);
        };
        const qreal target = pageHeightPt - marginPt - h.y * 72.0 / LayoutDpi + 6;
        write(nextId, "<< /Type /Annot /Subtype /Link /Border [0 0 0] /Rect [" +
                          x(link.rect.left()) + ' ' + y(link.rect.bottom()) + ' ' +
                          x(link.rect.right()) + ' ' + y(link.rect.top()) + "] /Dest [" +
                          QByteArray::number(pages.value(h.page)) + " 0 R /XYZ " +
                          QByteArray::number(qRound(marginPt)) + ' ' +
                          QByteArray::number(qRound(target)) + " 0] >>");
        pageLinks[annots] << nextId;
        ++nextId;
    }
    for (auto it = pageLinks.cbegin(); it != pageLinks.cend(); ++it) {
        QByteArray array = object(it.key()).trimmed();
        array.chop(1); // the closing bracket
        for (qint64 id : it.value())
            array += ' ' + QByteArray::number(id) + " 0 R";
        write(it.key(), array + " ]");
    }

    catalog.chop(2);
    write(root, catalog.trimmed() + "\n/Outlines " + QByteArray::number(outlineId) +
                    " 0 R\n/PageMode /UseOutlines\n>>");

    const qint64 xrefAt = pdf.size() + update.size();
    auto entry = [](qint64 offset) {
        return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    };
    // One subsection per run of consecutive object numbers.
    update += "xref\n0 1\n0000000000 65535 f \n";
    const QList<qint64> written = offsets.keys();
    for (qsizetype i = 0; i < written.size();) {
        qsizetype j = i;
        while (j + 1 < written.size() && written[j + 1] == written[j] + 1)
            ++j;
        update += QByteArray::number(written[i]) + ' ' + QByteArray::number(j - i + 1) + '\n';
        for (qsizetype k = i; k <= j; ++k)
            update += entry(offsets[written[k]]);
        i = j + 1;
    }
    update += "trailer\n<< /Size " + QByteArray::number(qMax(nextId, size)) + " /Root " +
              QByteArray::number(root) + " 0 R";
    if (info >= 0)
        update += " /Info " + QByteArray::number(info) + " 0 R";
    update += " /Prev " + QByteArray::number(prevXref) + " >>\nstartxref\n" +
              QByteArray::number(xrefAt) + "\n%%EOF\n";
    if (f.write(update) != update.size()) {
        *error = f.errorString();
        return false;
    }
    return true;
}

// The manual for print, laid out afresh: chapters on new pages, a page break before the headings
// in `breaks` (block numbers), the contents with the page numbers `pages` (none when empty).
std::unique_ptr<QTextDocument> printDocument(const QString &markdown, const QString &imageDir,
                                             const QSet<int> &breaks, const QList<int> &pages,
                                             QList<Heading> *headings, QStringList *missing,
                                             QTextTable **contentsTable = nullptr)
{
    auto doc = std::make_unique<QTextDocument>();
    if (!loadDocument(*doc, markdown, imageDir, true, missing))
        return nullptr;
    *headings = markHeadings(*doc, true);
    QTextTable *contents = insertContents(*doc, *headings, true);
    fillPageNumbers(contents, pages);
    if (contentsTable)
        *contentsTable = contents;
    for (int n : breaks) {
        const QTextBlock b = doc->findBlockByNumber(n);
        QTextBlockFormat bf = b.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(b).setBlockFormat(bf);
    }
    doc->setPageSize(QSizeF(ContentWidth, ContentHeight));
    return doc;
}

bool writePdf(const QString &markdown, const QString &out)
{
    const QString imageDir = QFileInfo(out).absolutePath();
    // Lay out, move headings that would stand alone at the foot of a page, number the contents,
    // and again, each time from scratch, until the numbers printed are the pages drawn.
    QSet<int> breaks;
    QList<int> pages;
    QList<Heading> headings;
    std::unique_ptr<QTextDocument> doc;
    QTextTable *contents = nullptr;
    for (int round = 0;; ++round) {
        QStringList missing;
        doc = printDocument(markdown, imageDir, breaks, pages, &headings, &missing, &contents);
        if (!doc) {
            fail(QStringLiteral("pictures missing: ") + missing.join(QStringLiteral(", ")));
            return false;
        }
        if (headings.isEmpty() || round > 200) {
            fail(QStringLiteral("the manual has no chapters, or its pages do not settle"));
            return false;
        }
        const int orphan = firstOrphanHeading(*doc);
        if (orphan >= 0 && !breaks.contains(orphan)) {
            breaks.insert(orphan);
            continue;
        }
        locateHeadings(*doc, headings);
        QList<int> drawn;
        for (const Heading &h : std::as_const(headings))
            drawn << h.page;
        if (drawn == pages)
            break;
        pages = drawn;
    }
    const int pageCount = doc->pageCount();
    QList<ContentsLink> links;
    for (int i = 0; i < headings.size() && i < contents->rows(); ++i) {
        const QTextBlock line = contents->cellAt(i, 0).firstCursorPosition().block();
        const QTextBlock number = contents->cellAt(i, 1).firstCursorPosition().block();
        const QRectF r = doc->documentLayout()->blockBoundingRect(line).united(
            doc->documentLayout()->blockBoundingRect(number));
        const int page = int(r.top() / ContentHeight);
        links << ContentsLink{page, r.translated(0, -page * ContentHeight), i};
    }

    // Written beside the target and renamed over it, so a failed run never leaves half a manual.
    const QString temp = out + QStringLiteral(".part");
    {
        QPdfWriter pdf(temp);
        pdf.setTitle(QStringLiteral("JOV433 User Manual"));
        pdf.setCreator(QStringLiteral("JOV433"));
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            fail(QStringLiteral("cannot write ") + temp);
            return false;
        }
        const qreal scale = pdf.resolution() / LayoutDpi;
        const qreal margin = mmToLayout(MarginMm);
        // Drawn in layout units like the text, so the size is given in those units (8 pt).
        QFont footer = bodyFont();
        footer.setPixelSize(qRound(8 * LayoutDpi / 72));
        for (int p = 0; p < pageCount; ++p) {
            if (p > 0)
                pdf.newPage();
            painter.save();
            painter.scale(scale, scale);
            painter.translate(margin, margin - p * ContentHeight);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = QRectF(0, p * ContentHeight, ContentWidth, ContentHeight);
            painter.setClipRect(ctx.clip);
            doc->documentLayout()->draw(&painter, ctx);
            painter.restore();
            painter.save();
            painter.scale(scale, scale);
            painter.setFont(footer);
            painter.setPen(Qt::darkGray);
            const QRectF foot(margin, margin + ContentHeight + 8, ContentWidth, 20);
            painter.drawText(foot, Qt::AlignLeft | Qt::AlignTop,
                             QStringLiteral("JOV433 User Manual"));
            painter.drawText(foot, Qt::AlignRight | Qt::AlignTop,
                             QStringLiteral("Page %1 of %2").arg(p + 1).arg(pageCount));
            painter.restore();
        }
        painter.end();
    }
    QString error;
    if (QFileInfo(temp).size() == 0 || !addOutline(temp, headings, links, &error)) {
        fail(QStringLiteral("cannot write %1: %2").arg(temp, error));
        QFile::remove(temp);
        return false;
    }
    QFile::remove(out);
    if (!QFile::rename(temp, out)) {
        fail(QStringLiteral("cannot write ") + out);
        return false;
    }
    return true;
}

bool writeHtml(const QString &markdown, const QString &out)
{
    const QString imageDir = QFileInfo(out).absolutePath();
    QTextDocument doc;
    QStringList missing;
    if (!loadDocument(doc, markdown, imageDir, false, &missing)) {
        fail(QStringLiteral("pictures missing: ") + missing.join(QStringLiteral(", ")));
        return false;
    }
    const QList<Heading> headings = markHeadings(doc, false);
    insertContents(doc, headings, false);
    QString html = doc.toHtml();
    // Pictures as wide as the browser allows, and a readable line length.
    html.replace(QStringLiteral("</style>"),
                 QStringLiteral("img { max-width: 100%; height: auto; }\n"
                                "body { max-width: 60em; margin: 1em auto !important; }\n"
                                "</style>"));
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
        fail(QStringLiteral("cannot write %1: %2").arg(out, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // A build machine has no display; fonts and the PDF writer work on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments();
    QString html;
    const qsizetype htmlAt = args.indexOf(QStringLiteral("--html"));
    if (htmlAt > 0 && htmlAt + 1 < args.size()) {
        html = args[htmlAt + 1];
        args.remove(htmlAt, 2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: jov433-manual IN.md OUT.pdf [--html OUT.html]\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(args[1], in.errorString()));
        return 1;
    }
    const QString markdown = QString::fromUtf8(in.readAll());
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    if (!writePdf(markdown, args[2]))
        return 1;
    if (!html.isEmpty() && !writeHtml(markdown, html))
        return 1;
    return 0;
}
