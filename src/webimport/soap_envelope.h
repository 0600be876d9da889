#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <memory>
#include <stdexcept>

namespace jov {

// Helpers on reply nodes. Replies are matched by local name (the prefix a server picks is its own
// business); "href" references of SOAP encoding are followed.
namespace soapxml {
QString localName(const pugi::xml_node &node);
// The node an element stands for: itself, or the element its href="#id" points at. In a reply
// parsed by SoapEnvelope the ids are looked up in an index built once per reply; reading such a
// reply after its call's deadline throws CallTimedOut.
pugi::xml_node resolve(const pugi::xml_node &node);
// First child element with this local name (resolved), or a null node.
pugi::xml_node child(const pugi::xml_node &node, const char *name);
// The same, starting after *cursor (the previous field found) and updating it.
pugi::xml_node child(const pugi::xml_node &node, const char *name, pugi::xml_node *cursor);
// Text content of a value element, decoded from UTF-8.
QString text(const pugi::xml_node &node);
// True for a missing node and for an element marked xsi:nil / xsi:null.
bool isNull(const pugi::xml_node &node);
} // namespace soapxml

// Thrown while a reply is read past the deadline of its call.
class CallTimedOut : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One SOAP 1.1 RPC/encoded exchange: the request (method, parameters) and, after the call, the
// parsed reply.
class SoapEnvelope
{
public:
    SoapEnvelope();
    ~SoapEnvelope();
    SoapEnvelope(const SoapEnvelope &) = delete;
    SoapEnvelope &operator=(const SoapEnvelope &) = delete;

    // The ids of a parsed reply (used by soapxml::resolve).
    struct ReplyIndex;

    struct Param
    {
        enum Kind { Int, Text, Struct };
        QString name;
        Kind kind = Int;
        qint32 intValue = 0;
        QString text;
        QString typeName;                      // xsi:type of a structure, may be empty
        QList<QPair<QString, QString>> fields; // a structure's text children in order
    };

    void setMethod(const QString &name, const QString &ns);
    QString methodName() const { return m_method; }
    QString methodNamespace() const { return m_namespace; }
    void addInt(const QString &name, qint32 value);
    void addText(const QString &name, const QString &value);
    void addStruct(const QString &name, const QList<QPair<QString, QString>> &fields,
                   const QString &typeName = QString());
    void clearParameters() { m_params.clear(); }
    const QList<Param> &parameters() const { return m_params; }

    // The request as sent. With maskField set, the text of every structure field of that name is
    // written as secret_mask() (for logs).
    QByteArray serialize(const QString &maskField = QString()) const;
    // False, naming the parameter, when a text holds a character that XML 1.0 cannot carry (a
    // control character, say): such a request would not be a well-formed document.
    bool canSerialize(QString *error = nullptr) const;

    // Reply side. parseReply keeps the document; false with a description when the bytes are not
    // a SOAP envelope with a body.
    // With a deadline, reading the reply (resolve) after it passed throws CallTimedOut, so the
    // call's time-out bounds the whole call.
    bool parseReply(const QByteArray &bytes, QString *error = nullptr,
                    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool hasReply() const { return !m_body.empty(); }
    // First element of the reply body (the response element or a Fault).
    pugi::xml_node bodyFirst() const;
    bool isFault() const;
    // The first reply parameter (resolved); a null node when there is none.
    pugi::xml_node result() const;
    // The parsed reply written back as text. Every occurrence of a masked text in the reply's
    // values and attributes is written as secret_mask() (for logs).
    QByteArray replyText(const QStringList &masked = {}) const;

    // Fault fields, read by child name.
    QString faultField(const char *name) const;

private:
    QString m_method;
    QString m_namespace;
    QList<Param> m_params;
    void resetReply();

    pugi::xml_document m_reply;
    pugi::xml_node m_body;
    std::unique_ptr<ReplyIndex> m_index;
};

} // namespace jov
