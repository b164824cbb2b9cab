/*
 * Parses layout text into a tree of LayoutNode in two passes. Parser first reads the JSON into
 * OrderedValue, which keeps members in file order, and stops at the first syntax fault with its
 * line and column. ToNode then walks that tree, checks the shape of each component and hands
 * property values on through ToJson. Faults in this second pass name the component instead of a
 * position.
 */
#include "platform/layout/LayoutNode.h"

#include <QJsonArray>
#include <QJsonObject>

#include "platform/layout/ComponentReader.h"
#include "platform/layout/ReadError.h"

namespace {

// A JSON reader that keeps the order of an object's members, which QJsonObject
// does not. Values below a node's "properties" and "events" are handed on as
// QJsonValue; only the members themselves keep their file order.
struct OrderedValue {
    // Stays null for objects and arrays, so scalar.isString() is false for them.
    QJsonValue scalar;  // strings, numbers, booleans, null
    bool isObject = false;
    bool isArray = false;
    QList<QPair<QString, OrderedValue>> members;  // objects, in file order
    std::vector<OrderedValue> items;              // arrays
};

[[noreturn]] void Malformed(const QString& where, const QString& what) {
    FailReading("Layout", "Text", "Invalid layout text (" + where + ": " + what + ")");
}

class Parser {
public:
    explicit Parser(const QByteArray& text) : text_(QString::fromUtf8(text)) {}

    OrderedValue Document() {
        OrderedValue value = Value();
        SkipSpace();
        // Only white space may follow the single top-level value.
        if (pos_ < text_.size())
            Fail("text after the end");
        return value;
    }

private:
    [[noreturn]] void Fail(const QString& what) const {
        int line = 1;
        int column = 1;
        for (qsizetype i = 0; i < pos_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
                continue;
            }
            ++column;
        }
        Malformed(QString("line %1, column %2").arg(line).arg(column), what);
    }

    void SkipSpace() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
            ++pos_;
    }

    // White space is skipped even when the character does not match, so a following Fail points at
    // the next real character.
    bool Take(QChar c) {
        SkipSpace();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void Expect(QChar c) {
        if (!Take(c))
            Fail(QString("'%1' expected").arg(c));
    }

    bool TakeWord(const char* word) {
        const QString w = QString::fromLatin1(word);
        // Compares only the word's own length. For "truex" it takes "true", and the leftover x is
        // then refused by whichever caller expects a comma, a bracket or the end.
        if (text_.mid(pos_, w.size()) != w)
            return false;
        pos_ += w.size();
        return true;
    }

    OrderedValue Value() {
        // The outermost value is level 1, so 64 levels pass and the 65th fails. This bounds the
        // recursion here and also in ToNode and ToJson, which walk the same tree. Each step down
        // to a child component costs two levels, the children array and the object in it.
        if (++depth_ > 64)
            Fail("nested too deeply");
        SkipSpace();
        if (pos_ >= text_.size())
            Fail("unexpected end of text");
        OrderedValue value;
        const QChar c = text_[pos_];
        if (c == '{') {
            value = Object();
        } else if (c == '[') {
            value = Array();
        } else if (c == '"') {
            value.scalar = String();
        } else if (TakeWord("true")) {
            value.scalar = true;
        } else if (TakeWord("false")) {
            value.scalar = false;
        } else if (TakeWord("null")) {
            value.scalar = QJsonValue::Null;
        } else {
            value.scalar = Number();
        }
        --depth_;
        return value;
    }

    OrderedValue Object() {
        OrderedValue value;
        value.isObject = true;
        Expect('{');
        if (Take('}'))
            return value;
        do {
            SkipSpace();
            // Also refuses a trailing comma: after one, a closing brace is not a member name.
            if (pos_ >= text_.size() || text_[pos_] != '"')
                Fail("member name expected");
            const qsizetype keyStart = pos_;
            const QString key = String();
            for (const auto& member : value.members) {
                if (member.first != key)
                    continue;
                pos_ = keyStart;
                Fail("duplicate member \"" + key + "\"");
            }
            Expect(':');
            value.members.append({key, Value()});
        } while (Take(','));
        Expect('}');
        return value;
    }

    OrderedValue Array() {
        OrderedValue value;
        value.isArray = true;
        Expect('[');
        if (Take(']'))
            return value;
        do {
            // For a trailing comma, as in [1,], Value meets the closing bracket and fails with
            // "value expected".
            value.items.push_back(Value());
        } while (Take(','));
        Expect(']');
        return value;
    }

    // Expects pos_ on the opening quote, which both callers have checked, and leaves it just after
    // the closing one.
    QString String() {
        ++pos_;  // the opening quote
        QString out;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_++];
            if (c == '"')
                return out;
            if (c.unicode() < 0x20) {
                --pos_;
                Fail("control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size())
                break;
            const QChar e = text_[pos_++];
            switch (e.unicode()) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    bool ok = false;
                    const ushort code = text_.mid(pos_, 4).toUShort(&ok, 16);
                    // The size test catches text that ends inside the escape, since toUShort would
                    // accept fewer digits. A character beyond 16 bits is written as two escapes,
                    // and each half is appended as its own UTF-16 unit.
                    if (!ok || text_.mid(pos_, 4).size() != 4)
                        Fail("bad \\u escape");
                    pos_ += 4;
                    out += QChar(code);
                    break;
                }
                default:
                    Fail("bad escape");
            }
        }
        Fail("unterminated string");
    }

    double Number() {
        const qsizetype start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        while (pos_ < text_.size() && (text_[pos_].isDigit() || text_[pos_] == '.' || text_[pos_] == 'e' ||
                                       text_[pos_] == 'E' || text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        bool ok = false;
        const double number = text_.mid(start, pos_ - start).toDouble(&ok);
        // Anything that starts no known value also ends up here with nothing gathered, for example
        // a misspelt word. Going back to start makes the message point at its first character.
        if (!ok || start == pos_) {
            pos_ = start;
            Fail("value expected");
        }
        return number;
    }

    QString text_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

// Member order is lost from here down, because QJsonObject sorts by key. Only the order inside a
// property's value is affected, not that of the properties themselves.
QJsonValue ToJson(const OrderedValue& value) {
    if (value.isArray) {
        QJsonArray array;
        for (const auto& item : value.items) array.append(ToJson(item));
        return array;
    }
    if (value.isObject) {
        QJsonObject object;
        for (const auto& member : value.members) object.insert(member.first, ToJson(member.second));
        return object;
    }
    return value.scalar;
}

const OrderedValue* Member(const OrderedValue& object, const QString& key) {
    for (const auto& member : object.members)
        if (member.first == key)
            return &member.second;
    return nullptr;
}

LayoutNode ToNode(const OrderedValue& value) {
    if (!value.isObject)
        Malformed("component", "object expected");
    LayoutNode node;
    // Looked up before the main loop, so that faults can name the component wherever these two
    // members stand in the object.
    const OrderedValue* kind = Member(value, "kind");
    const OrderedValue* name = Member(value, "name");
    if (name && name->scalar.isString())
        node.name = name->scalar.toString();
    if (kind && kind->scalar.isString())
        node.kind = kind->scalar.toString();
    // The best name at hand for messages: a TMenuItem without a name is reported as
    // TMenuItem.name, and a node with neither as Layout.kind. A kind or name that is not a string
    // counts as missing.
    const QString label =
        node.name.isEmpty() ? (node.kind.isEmpty() ? QString("Layout") : node.kind) : node.name;
    if (node.kind.isEmpty())
        FailReading(label, "kind", "Component kind missing");
    if (node.name.isEmpty())
        FailReading(label, "name", "Component name missing");
    for (const auto& member : value.members) {
        const QString& key = member.first;
        const OrderedValue& part = member.second;
        if (key == "kind" || key == "name")
            continue;
        if (key == "properties") {
            if (!part.isObject)
                FailReading(label, key, kInvalidPropertyValue);
            for (const auto& property : part.members)
                node.properties.append({property.first, ToJson(property.second)});
            continue;
        }
        if (key == "events") {
            if (!part.isObject)
                FailReading(label, key, kInvalidPropertyValue);
            for (const auto& event : part.members) {
                // An event's value is the name of its handler. Whether such a handler exists is
                // settled later, in ComponentReader::Event.
                if (!event.second.scalar.isString() || event.second.isObject || event.second.isArray)
                    FailReading(label, event.first, kInvalidPropertyValue);
                node.events.append({event.first, event.second.scalar.toString()});
            }
            continue;
        }
        if (key == "children") {
            if (!part.isArray)
                FailReading(label, key, kInvalidPropertyValue);
            for (const auto& child : part.items) node.children.push_back(ToNode(child));
            continue;
        }
        // Unknown members are refused, so a misspelt "propertys" fails instead of silently
        // dropping its contents.
        FailReading(label, key, kPropertyDoesNotExist);
    }
    return node;
}

}  // namespace

LayoutNode ParseLayoutText(const QByteArray& text) {
    Parser parser(text);
    return ToNode(parser.Document());
}
