/*
 * Reads a WSDL 1.1 service description into a WsdlModel with pugixml. parse_wsdl loads the text
 * without DOCTYPE processing, finds the first <definitions> element anywhere in it, reads its
 * namespace attributes and hands each direct child, chosen by exact element name, to the reader
 * for types, message, portType, binding or service. Reader turns each missing required attribute
 * or element into a WsdlProblem and lets reading go on with an empty value or a null node, so one
 * pass collects every problem. Element names are compared with the prefixes written into the code
 * ("xsd:schema", "soap:body").
 */
#include "webimport/wsdl_model.h"

#include <pugixml.hpp>

#include <cstring>

namespace jov {

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Reports problems for one parse into a caller-owned list, which may be null.
class Reader
{
public:
    explicit Reader(QList<WsdlProblem> *problems) : m_problems(problems) {}

    // A required attribute: a missing one is a problem and reads as empty.
    QString attr(const pugi::xml_node &node, const char *name)
    {
        const pugi::xml_attribute a = node.attribute(name);
        // Only a missing attribute is a problem; a present but empty one reads as empty without
        // one.
        if (!a) {
            problem(WsdlMissingAttribute,
                    QStringLiteral("<%1> has no attribute \"%2\"").arg(u8(node.name()), u8(name)));
            return QString();
        }
        return u8(a.value());
    }

    // A required child element (searched among this element's own descendants).
    pugi::xml_node find(const pugi::xml_node &node, const char *name, bool directChild = false)
    {
        // A direct child is tried first; unless directChild is set, a depth-first search of all
        // descendants follows, so soap:body is found below input or output.
        pugi::xml_node found = node.child(name);
        if (!found && !directChild)
            found = node.find_node([name](const pugi::xml_node &n) {
                return n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0;
            });
        if (!found)
            problem(WsdlMissingElement,
                    QStringLiteral("<%1> has no element <%2>").arg(u8(node.name()), u8(name)));
        return found;
    }

    void problem(int number, const QString &text)
    {
        // With no list, problems are dropped.
        if (m_problems)
            m_problems->append({number, text});
    }

private:
    QList<WsdlProblem> *m_problems;
};

pugi::xml_node firstElement(const pugi::xml_node &node)
{
    // Skips text and comment nodes; a null node gives a null node.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            return c;
    return pugi::xml_node();
}

QString localName(const pugi::xml_node &node)
{
    const char *n = node.name();
    const char *colon = std::strrchr(n, ':');
    return u8(colon ? colon + 1 : n);
}

pugi::xml_node findDefinitions(const pugi::xml_document &doc)
{
    // Searched over the whole document, so <definitions> need not be the root element; the first
    // in document order is used.
    return doc.find_node([](const pugi::xml_node &n) {
        return n.type() == pugi::node_element && std::strcmp(n.name(), "definitions") == 0;
    });
}

bool load(pugi::xml_document &doc, const QByteArray &text, QString *error)
{
    const pugi::xml_parse_result res = doc.load_buffer(text.constData(), size_t(text.size()),
                                                       pugi::parse_default & ~pugi::parse_doctype);
    if (!res && error)
        *error = QStringLiteral("the service description is not XML (%1 at byte %2)")
                     .arg(u8(res.description()))
                     .arg(res.offset);
    return bool(res);
}

void readTypes(Reader &r, const pugi::xml_node &types, WsdlModel &m)
{
    // The schema may sit at any depth below <types>; its own children are then read directly.
    const pugi::xml_node schema = r.find(types, "xsd:schema");
    if (!schema)
        return;
    m.schemaTargetNamespace = r.attr(schema, "targetNamespace");
    // Cleared per <types> element, so the last one read fills these lists.
    m.types.clear();
    m.imports.clear();
    for (pugi::xml_node c = schema.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        if (std::strcmp(c.name(), "xsd:import") == 0) {
            m.imports << r.attr(c, "namespace");
        } else if (std::strcmp(c.name(), "xsd:complexType") == 0) {
            WsdlComplexType t;
            t.name = r.attr(c, "name");
            const pugi::xml_node first = firstElement(c);
            const QString kind = localName(first);
            if (kind == QLatin1String("all")) {
                for (pugi::xml_node e = first.first_child(); e; e = e.next_sibling()) {
                    if (e.type() != pugi::node_element || std::strcmp(e.name(), "xsd:element") != 0)
                        continue;
                    // Each xsd:element gives the values of its first two attributes in document
                    // order, whatever their names: name="id" type="xsd:int" gives ("id",
                    // "xsd:int").
                    const pugi::xml_attribute a1 = e.first_attribute();
                    const pugi::xml_attribute a2 = a1.next_attribute();
                    t.elements << WsdlElementPair{u8(a1.value()), u8(a2.value())};
                }
            } else if (kind == QLatin1String("complexContent")) {
                // Marked as an array even when the restriction below is missing.
                t.isArray = true;
                const pugi::xml_node restriction = r.find(first, "xsd:restriction");
                if (restriction) {
                    t.restrictionBase = r.attr(restriction, "base");
                    const pugi::xml_node attribute = r.find(restriction, "xsd:attribute");
                    if (attribute) {
                        t.attributeRef = r.attr(attribute, "ref");
                        t.arrayType = r.attr(attribute, "wsdl:arrayType");
                    }
                }
            }
            m.types << t;
        }
    }
}

void readMessage(Reader &r, const pugi::xml_node &node, WsdlModel &m)
{
    WsdlMessage msg;
    msg.name = r.attr(node, "name");
    // Only direct children named exactly "part" are read, in document order.
    for (pugi::xml_node p = node.child("part"); p; p = p.next_sibling("part"))
        msg.parts << WsdlPart{r.attr(p, "name"), r.attr(p, "type")};
    m.messages << msg;
}

void readPortType(Reader &r, const pugi::xml_node &node, WsdlModel &m)
{
    // Each portType sets the name again, while its operations are appended to the list.
    m.portTypeName = r.attr(node, "name");
    for (pugi::xml_node o = node.child("operation"); o; o = o.next_sibling("operation")) {
        WsdlPortOperation op;
        op.name = r.attr(o, "name");
        // Documentation, input and output are looked for only as direct children; a missing one is
        // recorded as a problem.
        const pugi::xml_node doc = r.find(o, "documentation", true);
        if (doc)
            op.documentation = u8(doc.child_value());
        const pugi::xml_node in = r.find(o, "input", true);
        if (in)
            op.input = r.attr(in, "message");
        const pugi::xml_node out = r.find(o, "output", true);
        if (out)
            op.output = r.attr(out, "message");
        m.portOperations << op;
    }
}

void readBody(Reader &r, const pugi::xml_node &operation, const char *which, WsdlBody &body)
{
    // which is "input" or "output"; a missing direction leaves body untouched.
    const pugi::xml_node dir = r.find(operation, which, true);
    if (!dir)
        return;
    const pugi::xml_node b = r.find(dir, "soap:body");
    if (!b)
        return;
    body.use = r.attr(b, "use");
    body.ns = r.attr(b, "namespace");
    body.encodingStyle = r.attr(b, "encodingStyle");
}

void readBinding(Reader &r, const pugi::xml_node &node, WsdlModel &m)
{
    m.bindingName = r.attr(node, "name");
    m.bindingType = r.attr(node, "type");
    const pugi::xml_node sb = r.find(node, "soap:binding", true);
    if (sb) {
        m.bindingStyle = r.attr(sb, "style");
        m.bindingTransport = r.attr(sb, "transport");
    }
    for (pugi::xml_node o = node.child("operation"); o; o = o.next_sibling("operation")) {
        WsdlBindingOperation op;
        op.name = r.attr(o, "name");
        const pugi::xml_node so = r.find(o, "soap:operation", true);
        if (so) {
            op.soapAction = r.attr(so, "soapAction");
            op.style = r.attr(so, "style");
        }
        readBody(r, o, "input", op.input);
        readBody(r, o, "output", op.output);
        m.bindingOperations << op;
    }
}

void readService(Reader &r, const pugi::xml_node &node, WsdlModel &m)
{
    m.serviceName = r.attr(node, "name");
    // Only the first port of the service is read.
    const pugi::xml_node port = r.find(node, "port", true);
    if (!port)
        return;
    m.portName = r.attr(port, "name");
    m.portBinding = r.attr(port, "binding");
    const pugi::xml_node addr = r.find(port, "soap:address");
    if (addr)
        m.addressLocation = r.attr(addr, "location");
}

} // namespace

bool looks_like_wsdl(const QByteArray &text)
{
    pugi::xml_document doc;
    // No Reader here, so nothing is recorded; true needs XML whose first <definitions> has a child
    // element.
    if (!load(doc, text, nullptr))
        return false;
    return bool(firstElement(findDefinitions(doc)));
}

bool parse_wsdl(const QByteArray &text, WsdlModel &m, QList<WsdlProblem> *problems)
{
    Reader r(problems);
    pugi::xml_document doc;
    QString error;
    if (!load(doc, text, &error)) {
        r.problem(WsdlNotXml, error);
        return false;
    }
    const pugi::xml_node defs = findDefinitions(doc);
    if (!defs) {
        r.problem(WsdlMissingElement,
                  QStringLiteral("the service description has no <definitions>"));
        return false;
    }
    // A <definitions> without a child element ends with false, records no problem and leaves the
    // model untouched.
    if (!firstElement(defs))
        return false;

    m.messages.clear();
    m.types.clear();
    m.imports.clear();
    m.targetNamespace = r.attr(defs, "targetNamespace");
    // The default namespace attribute; like the others it is required, so a missing one is
    // recorded.
    m.xmlns = r.attr(defs, "xmlns");
    m.xmlnsSoap = r.attr(defs, "xmlns:soap");
    m.xmlnsSoapEnc = r.attr(defs, "xmlns:SOAP-ENC");
    m.xmlnsSoapEnv = r.attr(defs, "xmlns:SOAP-ENV");
    m.xmlnsWsdl = r.attr(defs, "xmlns:wsdl");
    m.xmlnsTns = r.attr(defs, "xmlns:tns");
    m.xmlnsXsi = r.attr(defs, "xmlns:xsi");

    // Only direct children are read, by exact unprefixed names; any other element is ignored.
    for (pugi::xml_node c = defs.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const char *name = c.name();
        if (std::strcmp(name, "types") == 0)
            readTypes(r, c, m);
        else if (std::strcmp(name, "message") == 0)
            readMessage(r, c, m);
        else if (std::strcmp(name, "portType") == 0)
            readPortType(r, c, m);
        else if (std::strcmp(name, "binding") == 0)
            readBinding(r, c, m);
        else if (std::strcmp(name, "service") == 0)
            readService(r, c, m);
    }
    // True once the text was walked, even with problems recorded; those are in the caller's list.
    return true;
}

} // namespace jov
