// Commands, one a line on standard input; every command answers one line on standard output.
//   type <row> <col> <text>  click the grid cell (1-based data row and column), type, Return
//   answer <button>          a message box is up (waits for it): prints "box: <text>", clicks the
//                            button with that caption ("Yes", "No", "OK", "Overwrite" ...)
//   trigger <id>             triggers the main window's command with that object name
//   modal                    "box: <text>" for the message box that is up, or "none"
//   title                    the main window's title
//   close                    closes the main window
// Commands run in order; one that opens a modal box returns at once ("ok") and the next one
// answers the box. Line breaks in texts are printed as "|".
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGenericPlugin>
#include <QMainWindow>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

QMainWindow *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("memtab"))
            return qobject_cast<QMainWindow *>(w);
    return nullptr;
}

void reply(const QString &line)
{
    QString flat = line;
    flat.replace(u'\n', u'|');
    std::fputs(qPrintable(flat + u'\n'), stdout);
    std::fflush(stdout);
}

QString caption(const QAbstractButton *b)
{
    QString t = b->text();
    t.remove(u'&');
    return t;
}

class Driver : public QObject
{
public:
    Driver()
    {
        m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &Driver::readInput);
        m_tick.setInterval(20);
        connect(&m_tick, &QTimer::timeout, this, &Driver::step);
        m_tick.start();
    }

private:
    void readInput()
    {
        char buf[4096];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            m_notifier->setEnabled(false);
            return;
        }
        m_input += QByteArray(buf, int(n));
        qsizetype nl;
        while ((nl = m_input.indexOf('\n')) >= 0) {
            m_queue << QString::fromUtf8(m_input.left(nl)).trimmed();
            m_input.remove(0, nl + 1);
        }
    }

    void step()
    {
        if (m_queue.isEmpty())
            return;
        const QString cmd = m_queue.first();
        const QString verb = cmd.section(u' ', 0, 0);
        const QString rest = cmd.section(u' ', 1);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (verb == QLatin1String("answer")) {
            if (!box) {
                if (++m_waited > 500) { // ten seconds
                    m_queue.removeFirst();
                    m_waited = 0;
                    reply(QStringLiteral("error: no message box"));
                }
                return;
            }
            m_queue.removeFirst();
            m_waited = 0;
            reply(QStringLiteral("box: ") + box->text());
            for (QAbstractButton *b : box->buttons())
                if (caption(b) == rest) {
                    QTimer::singleShot(0, b, &QAbstractButton::click);
                    return;
                }
            reply(QStringLiteral("error: no button ") + rest);
            return;
        }
        if (verb == QLatin1String("modal")) {
            m_queue.removeFirst();
            reply(box ? QStringLiteral("box: ") + box->text() : QStringLiteral("none"));
            return;
        }
        QMainWindow *w = mainWindow();
        // The rest act on the main window once no box is up.
        if (!w || !w->isVisible() || QApplication::activeModalWidget())
            return;
        m_queue.removeFirst();
        if (verb == QLatin1String("title")) {
            reply(w->windowTitle());
        } else if (verb == QLatin1String("close")) {
            reply(QStringLiteral("ok"));
            QTimer::singleShot(0, w, &QWidget::close);
        } else if (verb == QLatin1String("trigger")) {
            QAction *a = w->findChild<QAction *>(rest);
            reply(a ? QStringLiteral("ok") : QStringLiteral("error: no command ") + rest);
            if (a)
                QTimer::singleShot(0, a, &QAction::trigger);
        } else if (verb == QLatin1String("type")) {
            auto *grid = w->findChild<QTableView *>(QStringLiteral("memtabel"));
            const int row = rest.section(u' ', 0, 0).toInt();
            const int col = rest.section(u' ', 1, 1).toInt();
            const QString text = rest.section(u' ', 2);
            if (!grid) {
                reply(QStringLiteral("error: no grid"));
                return;
            }
            const QModelIndex idx = grid->model()->index(row - 1, col - 1);
            grid->scrollTo(idx);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(idx).center());
            QTest::keyClicks(grid, text);
            QTest::keyClick(grid, Qt::Key_Return);
            reply(QStringLiteral("ok"));
        } else {
            reply(QStringLiteral("error: unknown command ") + verb);
        }
    }

    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_input;
    QStringList m_queue;
    QTimer m_tick;
    int m_waited = 0;
};

class DriverPlugin : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "driver.json")
public:
    QObject *create(const QString &key, const QString &) override
    {
        return key.compare(QLatin1String("jovdriver"), Qt::CaseInsensitive) == 0 ? new Driver
                                                                                 : nullptr;
    }
};

} // namespace

#include "driver.moc"
