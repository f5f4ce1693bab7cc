#pragma once

#include <expat.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// An XML document as a flat list of its elements in document order, read with Expat, so a test
// can look at what a writer produced without a DOM library.
struct XmlElement
{
    QString name;
    QHash<QString, QString> attributes;
    QString text; // the character data directly inside it
    int parent = -1;
};

struct XmlDocument
{
    QList<XmlElement> elements;
    QString error; // Expat's error and line; empty when the document is well-formed

    bool ok() const { return error.isEmpty(); }
    // The indexes of the elements named name, in document order.
    QList<int> named(const QString& name) const
    {
        QList<int> out;
        for (int i = 0; i < elements.size(); ++i) {
            if (elements[i].name == name)
                out << i;
        }
        return out;
    }
    // The first child of element i named name, -1 when there is none.
    int child(int i, const QString& name) const
    {
        for (int c = i + 1; c < elements.size(); ++c) {
            if (elements[c].parent == i && elements[c].name == name)
                return c;
        }
        return -1;
    }
};

inline XmlDocument parseXml(const QByteArray& bytes)
{
    struct State
    {
        XmlDocument doc;
        QList<int> open;
    } state;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** atts) {
            auto* s = static_cast<State*>(data);
            XmlElement e;
            e.name = QString::fromUtf8(name);
            for (int i = 0; atts[i]; i += 2)
                e.attributes.insert(QString::fromUtf8(atts[i]), QString::fromUtf8(atts[i + 1]));
            e.parent = s->open.isEmpty() ? -1 : s->open.last();
            s->open << int(s->doc.elements.size());
            s->doc.elements << e;
        },
        [](void* data, const XML_Char*) { static_cast<State*>(data)->open.removeLast(); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int len) {
        auto* s = static_cast<State*>(data);
        if (!s->open.isEmpty())
            s->doc.elements[s->open.last()].text += QString::fromUtf8(text, len);
    });
    if (XML_Parse(parser, bytes.constData(), int(bytes.size()), 1) == XML_STATUS_ERROR)
        state.doc.error = QStringLiteral("%1 at line %2")
                              .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))))
                              .arg(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return state.doc;
}
