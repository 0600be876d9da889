#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace jov {

// The service description as the client uses it. Message references keep their namespace prefix
// as written ("tns:getUserData").
struct WsdlElementPair
{
    QString first;  // element name
    QString second; // element type
};

struct WsdlComplexType
{
    QString name;
    QList<WsdlElementPair> elements;
    bool isArray = false;
    QString restrictionBase;
    QString attributeRef;
    QString arrayType; // "wsdl:arrayType"
};

struct WsdlPart
{
    QString name;
    QString type;
};

struct WsdlMessage
{
    QString name;
    QList<WsdlPart> parts;
};

struct WsdlPortOperation
{
    QString name;
    QString documentation;
    QString input;  // message reference
    QString output; // message reference
};

struct WsdlBody
{
    QString use;
    QString ns;
    QString encodingStyle;
};

struct WsdlBindingOperation
{
    QString name;
    QString soapAction;
    QString style;
    WsdlBody input;
    WsdlBody output;
};

struct WsdlModel
{
    // definitions
    QString targetNamespace;
    QString xmlns, xmlnsSoap, xmlnsSoapEnc, xmlnsSoapEnv, xmlnsWsdl, xmlnsTns, xmlnsXsi;
    // schema
    QString schemaTargetNamespace;
    QStringList imports;
    QList<WsdlComplexType> types;
    // messages
    QList<WsdlMessage> messages;
    // port type
    QString portTypeName;
    QList<WsdlPortOperation> portOperations;
    // binding
    QString bindingName, bindingType, bindingStyle, bindingTransport;
    QList<WsdlBindingOperation> bindingOperations;
    // service
    QString serviceName, portName, portBinding, addressLocation;

    void clear() { *this = WsdlModel(); }
};

// A step of the WSDL reading that failed; the reading goes on without it.
struct WsdlProblem
{
    int number = 0;
    QString description;
};

enum WsdlProblemNumber {
    WsdlNotXml = 1,
    WsdlMissingElement = 2,
    WsdlMissingAttribute = 3,
};

// Reads a WSDL text into the model. The model keeps whatever could be read; every missing element
// or attribute is one problem. Returns false when the text is not XML with a "definitions" element
// that has children (the model then stays as it was).
bool parse_wsdl(const QByteArray &text, WsdlModel &model, QList<WsdlProblem> *problems);

// True when the text parses and holds a "definitions" element with children.
bool looks_like_wsdl(const QByteArray &text);

} // namespace jov
