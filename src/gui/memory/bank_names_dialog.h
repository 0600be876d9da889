#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QLabel;
class QLineEdit;

namespace jov {

class CommandHost;

// The bank name dialog `banknamen` ("Setup Bank Tags"): one box per bank and the Dummy bank.
// "Ok" stores the names as one undo step.
class BankNamesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BankNamesDialog(CommandHost &host, QWidget *parent = nullptr);

    QList<QLineEdit *> boxes() const { return m_boxes; }
    // "Ok": stores every box as its bank's name and closes.
    void accept() override;

private:
    void forEachBox(const std::function<QString(int, const QString &)> &f);

    CommandHost &m_host;
    QList<QLineEdit *> m_boxes;
};

} // namespace jov
