/*
 * Builds SOAP 1.1 RPC/encoded requests and reads their replies with pugixml. Parameters collect in
 * a list that serialize() writes as one Envelope/Body/ns1:method document, and canSerialize()
 * checks beforehand that every text can be carried by XML 1.0. parseReply() loads the answer,
 * indexes every element that has an id, and registers that index in a process-wide map keyed by
 * the document root; the soapxml helpers consult that map whenever they follow an href="#id". The
 * registration lasts until resetReply(), which the next parseReply() and the destructor call. The
 * index also holds the call's deadline, so every followed reference past it throws CallTimedOut.
 */
#include "webimport/soap_envelope.h"

#include "webimport/secret_mask.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstring>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace jov {

// The elements of one parsed reply by their id, and the deadline of its call. Built once per
// reply: looking an href up is then one hash lookup instead of a walk through the document.
struct SoapEnvelope::ReplyIndex
{
    // The keys view id values stored inside the parsed document, so they stay valid only while
    // that document is loaded; resetReply drops the index before it resets the document.
    std::unordered_map<std::string_view, pugi::xml_node> byId;
    QDeadlineTimer deadline;
};

namespace {

// The part after the last colon: "ns1:getUserData" gives "getUserData", and a name without a
// prefix comes back whole.
const char *localPart(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Indexes of the replies alive now, by their document. Nodes carry no pointer back to their
// envelope, so resolve() finds the index through the document the node belongs to.
QMutex g_indexLock;
// A function-local static, built on first use; the shown callers touch it only while holding
// g_indexLock.
std::unordered_map<const void *, SoapEnvelope::ReplyIndex *> &indexes()
{
    static std::unordered_map<const void *, SoapEnvelope::ReplyIndex *> map;
    return map;
}

// Every node of one document shares the same root, so the root's internal object identifies the
// document, and through the map its envelope, for any node in it.
const void *documentKey(const pugi::xml_node &node)
{
    return node.root().internal_object();
}

} // namespace

namespace soapxml {

QString localName(const pugi::xml_node &node)
{
    return QString::fromUtf8(localPart(node.name()));
}

pugi::xml_node resolve(const pugi::xml_node &node)
{
    // Only an empty element can be a reference.
    if (!node || node.first_child())
        return node;
    const pugi::xml_attribute href = node.attribute("href");
    const char *ref = href.value();
    // Only a value starting with "#" is a local reference; a missing href or any other value
    // leaves the node as it is.
    if (!href || ref[0] != '#')
        return node;
    const char *id = ref + 1;
    SoapEnvelope::ReplyIndex *index = nullptr;
    {
        // The lock is held only for the lookup in the shared map.
        QMutexLocker lock(&g_indexLock);
        const auto it = indexes().find(documentKey(node));
        if (it != indexes().end())
            index = it->second;
    }
    if (!index) {
        // A document of its own (not a parsed reply): walk it.
        return node.root().find_node([id](const pugi::xml_node &n) {
            return n.type() == pugi::node_element &&
                   std::strcmp(n.attribute("id").value(), id) == 0;
        });
    }
    // Checked on every followed reference, so a long read of a large reply stops with an exception
    // once the call's time-out has passed, even with no network wait in between.
    if (index->deadline.hasExpired())
        throw CallTimedOut("The call took longer than its time-out");
    // An id missing from the index gives a null node, which reads like an absent field.
    const auto hit = index->byId.find(std::string_view(id));
    return hit == index->byId.end() ? pugi::xml_node() : hit->second;
}

pugi::xml_node child(const pugi::xml_node &node, const char *name, pugi::xml_node *cursor)
{
    // With a cursor on an earlier child of the same node, the search starts after it; if nothing
    // matches there (a field asked for out of order), the full scan below still runs, so the
    // result equals the uncursored one. Reading fields a, b, c in document order then costs one
    // step each instead of 1, 2 and 3.
    if (cursor && *cursor && cursor->parent() == node) {
        // Fields are mostly asked for in document order: look after the last one first.
        for (pugi::xml_node c = cursor->next_sibling(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element && std::strcmp(localPart(c.name()), name) == 0) {
                *cursor = c;
                return resolve(c);
            }
        }
    }
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && std::strcmp(localPart(c.name()), name) == 0) {
            if (cursor)
                *cursor = c;
            return resolve(c);
        }
    }
    return pugi::xml_node();
}

pugi::xml_node child(const pugi::xml_node &node, const char *name)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && std::strcmp(localPart(c.name()), name) == 0)
            return resolve(c);
    }
    return pugi::xml_node();
}

// Text and CDATA children are joined in order and child elements are skipped, so "<a>x<b/>y</a>"
// gives "xy"; a null node gives an empty string.
QString text(const pugi::xml_node &node)
{
    if (!node)
        return QString();
    pugi::xml_node first = node.first_child();
    // The usual case: one text (or CDATA) child.
    if (first && !first.next_sibling() &&
        (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata))
        return QString::fromUtf8(first.value());
    QByteArray all;
    for (pugi::xml_node n = first; n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            all += n.value();
    return QString::fromUtf8(all);
}

bool isNull(const pugi::xml_node &node)
{
    if (!node)
        return true;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char *local = localPart(a.name());
        // Matched by local name, so any prefix counts. The first nil or null attribute decides:
        // "true" or "1" means null, anything else (such as "false") does not, even if another such
        // attribute follows.
        if (std::strcmp(local, "nil") == 0 || std::strcmp(local, "null") == 0) {
            const char *v = a.value();
            return std::strcmp(v, "true") == 0 || std::strcmp(v, "1") == 0;
        }
    }
    return false;
}

} // namespace soapxml

SoapEnvelope::SoapEnvelope() = default;

SoapEnvelope::~SoapEnvelope()
{
    resetReply();
}

void SoapEnvelope::resetReply()
{
    // The map entry is erased while m_reply still holds the parsed document, so documentKey yields
    // the same root that parseReply registered.
    if (m_index) {
        QMutexLocker lock(&g_indexLock);
        indexes().erase(documentKey(m_reply));
    }
    m_index.reset();
    m_reply.reset();
    m_body = pugi::xml_node();
}

void SoapEnvelope::setMethod(const QString &name, const QString &ns)
{
    m_method = name;
    m_namespace = ns;
}

// Parameters are appended in call order, and serialize writes them in that order.
void SoapEnvelope::addInt(const QString &name, qint32 value)
{
    Param p;
    p.name = name;
    p.kind = Param::Int;
    p.intValue = value;
    m_params << p;
}

void SoapEnvelope::addText(const QString &name, const QString &value)
{
    Param p;
    p.name = name;
    p.kind = Param::Text;
    p.text = value;
    m_params << p;
}

void SoapEnvelope::addStruct(const QString &name, const QList<QPair<QString, QString>> &fields,
                             const QString &typeName)
{
    Param p;
    p.name = name;
    p.kind = Param::Struct;
    p.fields = fields;
    p.typeName = typeName;
    m_params << p;
}

QByteArray SoapEnvelope::serialize(const QString &maskField) const
{
    // A fresh document is built on each call, so the masked log copy and the request sent differ
    // only in the masked fields.
    pugi::xml_document doc;
    pugi::xml_node env = doc.append_child("SOAP-ENV:Envelope");
    env.append_attribute("xmlns:SOAP-ENV") = "http://schemas.xmlsoap.org/soap/envelope/";
    env.append_attribute("xmlns:SOAP-ENC") = "http://schemas.xmlsoap.org/soap/encoding/";
    env.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    env.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    env.append_attribute("SOAP-ENV:encodingStyle") = "http://schemas.xmlsoap.org/soap/encoding/";
    pugi::xml_node body = env.append_child("SOAP-ENV:Body");
    const QByteArray method = "ns1:" + m_method.toUtf8();
    pugi::xml_node call = body.append_child(method.constData());
    // Declares the ns1 prefix used by the method element above, and by structure types below, as
    // the method's namespace.
    call.append_attribute("xmlns:ns1") = m_namespace.toUtf8().constData();
    for (const Param &p : m_params) {
        pugi::xml_node n = call.append_child(p.name.toUtf8().constData());
        switch (p.kind) {
        case Param::Int:
            n.append_attribute("xsi:type") = "xsd:int";
            n.text().set(p.intValue);
            break;
        case Param::Text:
            n.append_attribute("xsi:type") = "xsd:string";
            n.text().set(p.text.toUtf8().constData());
            break;
        case Param::Struct:
            if (!p.typeName.isEmpty()) {
                // "tns:authInfo" in the WSDL; the method's prefix stands for the same namespace.
                const QString local = p.typeName.mid(p.typeName.indexOf(u':') + 1);
                n.append_attribute("xsi:type") = ("ns1:" + local.toUtf8()).constData();
            }
            for (const auto &f : p.fields) {
                pugi::xml_node c = n.append_child(f.first.toUtf8().constData());
                c.append_attribute("xsi:type") = "xsd:string";
                // Only structure fields are masked, matched by their exact name; Int and Text
                // parameters are always written as given.
                const bool masked = !maskField.isEmpty() && f.first == maskField;
                c.text().set((masked ? secret_mask() : f.second).toUtf8().constData());
            }
            break;
        }
    }
    // The one declaration of the document is written here; the tree holds none.
    std::ostringstream os;
    // format_no_declaration stops pugixml from writing its own prolog; format_raw adds no
    // whitespace between elements.
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") +
           QByteArray::fromStdString(os.str());
}

namespace {

// The characters of XML 1.0: tab, line feed, carriage return, and the rest from U+0020 up, less
// the surrogate block and U+FFFE, U+FFFF; surrogates only as a pair.
bool xmlCarries(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)
            return false;
        if (c == 0xFFFE || c == 0xFFFF)
            return false;
        // A high surrogate followed by a low one is a valid pair and both are skipped together; a
        // high surrogate at the end, or a lone low one, fails.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return false;
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool SoapEnvelope::canSerialize(QString *error) const
{
    const auto refuse = [&](const QString &name) {
        if (error)
            *error = QStringLiteral("\"%1\" holds a character that cannot be sent").arg(name);
        return false;
    };
    // Text parameters and structure field values are checked; names are not, and Int values are
    // digits anyway. The first offender ends the check, so error names only one.
    for (const Param &p : m_params) {
        if (p.kind == Param::Text && !xmlCarries(p.text))
            return refuse(p.name);
        for (const auto &f : p.fields)
            if (!xmlCarries(f.second))
                return refuse(f.first);
    }
    return true;
}

bool SoapEnvelope::parseReply(const QByteArray &bytes, QString *error, QDeadlineTimer deadline)
{
    // The previous reply and its registration go first, so after any false return below hasReply()
    // is false.
    resetReply();
    // Plain element parsing: no DOCTYPE processing, no entity expansion beyond the XML built-ins
    // and character references.
    const unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol;
    const pugi::xml_parse_result res =
        m_reply.load_buffer(bytes.constData(), size_t(bytes.size()), options, pugi::encoding_auto);
    if (!res) {
        if (error)
            *error = QStringLiteral("The reply is not XML (%1 at byte %2)")
                         .arg(QString::fromUtf8(res.description()))
                         .arg(res.offset);
        return false;
    }
    pugi::xml_node env = m_reply.document_element();
    if (soapxml::localName(env) != QLatin1String("Envelope")) {
        if (error)
            *error = QStringLiteral("The reply is not a SOAP envelope");
        return false;
    }
    // The first element with an id wins, as a walk in document order would find it.
    m_index = std::make_unique<ReplyIndex>();
    m_index->deadline = deadline;
    for (pugi::xml_node n = env; n;) {
        if (n.type() == pugi::node_element) {
            const pugi::xml_attribute id = n.attribute("id");
            if (id)
                m_index->byId.emplace(std::string_view(id.value()), n);
        }
        // Pre-order walk without recursion: nesting depth is the sender's choice.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // Climbs until a node has a next sibling; reaching env ends the walk, so only the
        // envelope's subtree is indexed.
        while (n && !n.next_sibling() && n != env)
            n = n.parent();
        if (!n || n == env)
            break;
        n = n.next_sibling();
    }
    {
        QMutexLocker lock(&g_indexLock);
        // Registered before the deadline check, so a timed-out reply also has an entry, erased by
        // resetReply like any other.
        indexes()[documentKey(m_reply)] = m_index.get();
    }
    // A reply whose download used up the time-out is refused here, before any field of it is read.
    if (deadline.hasExpired()) {
        if (error)
            *error = QStringLiteral("The call took longer than its time-out");
        return false;
    }
    // Found by local name, so any prefix matches; an href on the Body is followed too.
    m_body = soapxml::child(env, "Body");
    if (!m_body) {
        if (error)
            *error = QStringLiteral("The reply has no SOAP body");
        return false;
    }
    return true;
}

pugi::xml_node SoapEnvelope::bodyFirst() const
{
    // Text and whitespace nodes are skipped; with no reply m_body is null and so is the result.
    for (pugi::xml_node c = m_body.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

bool SoapEnvelope::isFault() const
{
    // With no reply the local name of a null node is empty, so this is false.
    return soapxml::localName(bodyFirst()) == QLatin1String("Fault");
}

pugi::xml_node SoapEnvelope::result() const
{
    // The response element may itself be a reference, so it is resolved before its children are
    // read; the first child element is the first returned part.
    const pugi::xml_node response = soapxml::resolve(bodyFirst());
    for (pugi::xml_node c = response.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return soapxml::resolve(c);
    return pugi::xml_node();
}

QByteArray SoapEnvelope::replyText(const QStringList &masked) const
{
    std::ostringstream os;
    QList<QByteArray> secrets;
    // Empty texts are left out, since every value contains the empty string.
    for (const QString &m : masked)
        if (!m.isEmpty())
            secrets << m.toUtf8();
    if (secrets.isEmpty()) {
        m_reply.save(os, "", pugi::format_raw, pugi::encoding_utf8);
        return QByteArray::fromStdString(os.str());
    }
    // Masked in the parsed values, before they are written (and escaped) again: a secret holding
    // "&" or "<" appears escaped in the text and would escape a search there.
    const QByteArray maskText = secret_mask().toUtf8();
    const auto mask = [&secrets, &maskText](const char *value, auto set) {
        QByteArray v(value);
        bool changed = false;
        for (const QByteArray &secret : secrets)
            if (v.contains(secret)) {
                // Secrets are replaced one after another: with "pw" before "pw1", the value "pw1"
                // becomes the mask followed by "1".
                v.replace(secret, maskText);
                changed = true;
            }
        if (changed)
            set(v.constData());
    };
    pugi::xml_document copy;
    // Masking works on a deep copy, so the parsed reply that callers still read keeps its real
    // values.
    copy.reset(m_reply);
    for (pugi::xml_node n = copy.first_child(); n;) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata ||
            n.type() == pugi::node_comment || n.type() == pugi::node_pi)
            mask(n.value(), [&n](const char *v) { n.set_value(v); });
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            mask(a.value(), [&a](const char *v) { a.set_value(v); });
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        // At the last child of a top-level node the climb passes the document node, whose parent
        // is null, which ends the walk.
        while (n && !n.next_sibling())
            n = n.parent();
        if (n)
            n = n.next_sibling();
    }
    copy.save(os, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(os.str());
}

QString SoapEnvelope::faultField(const char *name) const
{
    const pugi::xml_node f = soapxml::child(bodyFirst(), name);
    if (!f)
        return QString();
    // A field holding any child element is written back as its children's markup, so
    // "<detail><code>5</code></detail>" gives "<code>5</code>"; otherwise its text is returned.
    const bool structured =
        f.find_child([](const pugi::xml_node &n) { return n.type() == pugi::node_element; });
    if (structured) {
        // Structured detail: keep its markup readable in the message.
        std::ostringstream os;
        for (pugi::xml_node c = f.first_child(); c; c = c.next_sibling())
            c.print(os, "", pugi::format_raw);
        return QString::fromUtf8(os.str());
    }
    return soapxml::text(f);
}

} // namespace jov
