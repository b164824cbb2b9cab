/*
 * Turns the JSON values of one layout node into checked C++ values for the code that builds its
 * component. The property getters look values up through Find, which records in used_ each name it
 * finds; Event does its own lookup and records there too. An absent property comes back as
 * nullopt, while a present but wrong one ends in Fail, which does not return. Finish compares
 * used_ with the node, so all reading must be done before it is called.
 */
#include "platform/layout/ComponentReader.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <climits>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/layout/ReadError.h"

namespace {

// Put before event names in used_, so that an event and a property of the same name are ticked off
// separately.
const QString kEventKey = QStringLiteral("@");

std::optional<int> AsInt(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined. 12.0 passes as 12; 12.5 and 3000000000 give nullopt.
    if (number != std::floor(number) || number < INT_MIN || number > INT_MAX)
        return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

// Node and context are kept by reference, so both must outlive the reader.
ComponentReader::ComponentReader(const LayoutNode& node, const BuildContext& context)
    : node_(node), context_(context) {}

const QJsonValue* ComponentReader::Find(const QString& property) {
    for (const auto& entry : node_.properties) {
        if (entry.first != property)
            continue;
        // Asking for a property is what makes it count as known, even if the caller drops the
        // value. Without this entry Finish would refuse it.
        used_.insert(property, true);
        return &entry.second;
    }
    return nullptr;
}

void ComponentReader::Fail(const QString& property, const QString& message) const {
    FailReading(node_.name, property, message);
}

std::optional<int> ComponentReader::Int(const QString& property) {
    const QJsonValue* value = Find(property);
    if (!value)
        return std::nullopt;
    auto number = AsInt(*value);
    if (!number)
        Fail(property, kInvalidPropertyValue);
    return number;
}

std::optional<int> ComponentReader::ScaledInt(const QString& property) {
    auto number = Int(property);
    if (!number || context_.scale == 1.0)
        return number;
    // lround rounds halves away from zero, the same way on both sides: at scale 1.25, 10 becomes
    // 13 and -10 becomes -13.
    return static_cast<int>(std::lround(*number * context_.scale));
}

std::optional<bool> ComponentReader::Bool(const QString& property) {
    const QJsonValue* value = Find(property);
    if (!value)
        return std::nullopt;
    if (!value->isBool())
        Fail(property, kInvalidPropertyValue);
    return value->toBool();
}

std::optional<QString> ComponentReader::String(const QString& property) {
    const QJsonValue* value = Find(property);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        Fail(property, kInvalidPropertyValue);
    return value->toString();
}

std::optional<QStringList> ComponentReader::StringList(const QString& property) {
    const QJsonValue* value = Find(property);
    if (!value)
        return std::nullopt;
    if (!value->isArray())
        Fail(property, kInvalidPropertyValue);
    QStringList list;
    for (const auto& item : value->toArray()) {
        // One member of the wrong type refuses the whole list. An empty array is valid and gives
        // an empty list, which callers can tell from nullopt.
        if (!item.isString())
            Fail(property, kInvalidPropertyValue);
        list.append(item.toString());
    }
    return list;
}

std::optional<QString> ComponentReader::Enum(const QString& property,
                                             std::initializer_list<const char*> allowed) {
    auto text = String(property);
    if (!text)
        return std::nullopt;
    for (const char* name : allowed)
        if (*text == QLatin1String(name))
            return text;
    // Reached when no allowed name equals the text, case included. Fail is noreturn, so no return
    // has to follow.
    Fail(property, kInvalidPropertyValue);
}

std::optional<QStringList> ComponentReader::Set(const QString& property,
                                                std::initializer_list<const char*> allowed) {
    auto list = StringList(property);
    if (!list)
        return std::nullopt;
    for (const QString& member : *list) {
        bool known = false;
        for (const char* name : allowed) known = known || member == QLatin1String(name);
        if (!known)
            Fail(property, kInvalidPropertyValue);
    }
    return list;
}

std::optional<QColor> ComponentReader::Color(const QString& property) {
    auto name = String(property);
    if (!name)
        return std::nullopt;
    auto color = ColorByName(*name);
    if (!color)
        Fail(property, kInvalidPropertyValue);
    return color;
}

std::optional<QFont> ComponentReader::Font(const QString& property, QColor* color) {
    auto wanted = ReadFont(property, color);
    if (!wanted)
        return std::nullopt;
    return MakeFont(*wanted, context_.scale);
}

std::optional<LayoutFont> ComponentReader::ReadFont(const QString& property, QColor* color) {
    const QJsonValue* value = Find(property);
    if (!value)
        return std::nullopt;
    if (!value->isObject())
        Fail(property, kInvalidPropertyValue);
    const QJsonObject object = value->toObject();
    LayoutFont wanted;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        // Faults inside the font are reported with a dotted name, such as Font.Height for a
        // property called Font.
        const QString part = property + "." + it.key();
        if (it.key() == "Name") {
            if (!it.value().isString() || it.value().toString().isEmpty())
                Fail(part, kInvalidPropertyValue);
            wanted.name = it.value().toString();
            continue;
        }
        if (it.key() == "Height") {
            auto height = AsInt(it.value());
            // Both signs are taken: -29 passes, while 0 and 1001 are refused, as is 12.5, for
            // which AsInt returns nothing.
            if (!height || *height == 0 || std::abs(*height) > 1000)
                Fail(part, kInvalidPropertyValue);
            wanted.height = *height;
            continue;
        }
        if (it.key() == "Style") {
            if (!it.value().isArray())
                Fail(part, kInvalidPropertyValue);
            for (const auto& style : it.value().toArray()) {
                // A member that is not a string becomes an empty one here, matches no style and so
                // ends in Fail.
                const QString name = style.toString();
                if (name == "fsBold")
                    wanted.bold = true;
                else if (name == "fsItalic")
                    wanted.italic = true;
                else if (name == "fsUnderline")
                    wanted.underline = true;
                else if (name == "fsStrikeOut")
                    wanted.strikeOut = true;
                else
                    Fail(part, kInvalidPropertyValue);
            }
            continue;
        }
        if (it.key() == "Color") {
            auto parsed = it.value().isString() ? ColorByName(it.value().toString()) : std::nullopt;
            if (!parsed)
                Fail(part, kInvalidPropertyValue);
            // The colour is checked even when the caller passed no place for it. Without a Color
            // member *color keeps its value, so the caller can preset a default.
            if (color)
                *color = *parsed;
            continue;
        }
        Fail(part, kPropertyDoesNotExist);
    }
    return wanted;
}

Handler ComponentReader::Event(const QString& eventName) {
    for (const auto& entry : node_.events) {
        if (entry.first != eventName)
            continue;
        used_.insert(kEventKey + eventName, true);
        const Handler* handler = nullptr;
        if (context_.handlers) {
            auto it = context_.handlers->constFind(entry.second);
            if (it != context_.handlers->constEnd())
                handler = &it.value();
        }
        // A bound event needs a callable handler: a missing registry, an unknown name and an empty
        // function all fail alike. An empty result from Event therefore means that the layout does
        // not bind the event.
        if (!handler || !*handler)
            Fail(eventName, "Handler " + entry.second + " not found");
        return *handler;
    }
    return {};
}

QRect ComponentReader::Bounds(QSize size) {
    const int left = ScaledInt("Left").value_or(0);
    const int top = ScaledInt("Top").value_or(0);
    // Only values from the layout are scaled; the fallback size is used as it comes. At scale 1.5
    // a Width of 100 gives 150, but a fallback width of 100 stays 100.
    const int width = ScaledInt("Width").value_or(size.width());
    const int height = ScaledInt("Height").value_or(size.height());
    if (width < 0 || height < 0)
        Fail(width < 0 ? "Width" : "Height", kInvalidPropertyValue);
    return QRect(left, top, width, height);
}

void ComponentReader::DesignPosition() {
    // The results are dropped on purpose: the calls check the type and mark both names as read, so
    // Finish accepts them.
    Int("Left");
    Int("Top");
}

void ComponentReader::HelpContext(QObject& component) {
    const auto context = Int("HelpContext");
    if (!context)
        return;
    // Must come before the cast below, which would turn -1 into 4294967295.
    if (*context < 0)
        Fail("HelpContext", kInvalidPropertyValue);
    component.setProperty("HelpContext", QVariant::fromValue<quint32>(static_cast<quint32>(*context)));
}

void ComponentReader::OnceRead(std::function<void()> work) {
    onceRead_.push_back(std::move(work));
}

void ComponentReader::Finish() {
    // Both checks run before any of the postponed work, so a node with an unread entry starts none
    // of it.
    for (const auto& entry : node_.properties)
        if (!used_.contains(entry.first))
            Fail(entry.first, kPropertyDoesNotExist);
    for (const auto& entry : node_.events)
        if (!used_.contains(kEventKey + entry.first))
            Fail(entry.first, kPropertyDoesNotExist);
    // The list is not emptied, so a second call would run the work again. The work must not call
    // OnceRead on this reader, as that would grow the vector being walked.
    for (const auto& work : onceRead_) work();
}
