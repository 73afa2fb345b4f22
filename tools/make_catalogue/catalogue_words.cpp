#include "tools/make_catalogue/catalogue_words.h"

#include <functional>

namespace catalogue {

namespace {

bool equalsOwnUpperCase(QChar c)
{
    return QString(c) == QString(c).toUpper();
}

// Splits text at every separator and before every character for which
// startsWord(previous, current) holds; drops empty words.
QStringList splitWords(const QString &text, QChar separator, const std::function<bool(QChar, QChar)> &startsWord)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c == separator || (!word.isEmpty() && startsWord(word.back(), c))) {
            if (!word.isEmpty())
                words.append(std::exchange(word, {}));
            if (c == separator)
                continue;
        }
        word += c;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

QStringList nameWords(const QString &name)
{
    return splitWords(name, u'_', [](QChar previous, QChar current) {
        return (previous.isLower() && current.isUpper()) || (previous.isLetter() && current.isDigit())
            || (previous.isDigit() && current.isLetter());
    });
}

// The detail sheet's chips: "_" read as a space, an all-capital name
// lower-cased, and a new word at every character that equals its own
// upper-case form.
QStringList chipWords(const QString &name)
{
    QString text = QString(name).replace(u'_', u' ');
    if (text == text.toUpper())
        text = text.toLower();
    QStringList words = splitWords(text, u' ', [](QChar, QChar current) { return equalsOwnUpperCase(current); });
    words.removeIf([](const QString &word) { return word.size() < 2; });
    return words;
}

} // namespace

QStringList iconWords(const QString &iconName)
{
    QStringList words;
    for (const QString &word : nameWords(iconName) + chipWords(iconName))
        words.append(word.toLower());
    words << iconName << iconName.toLower();
    words.removeDuplicates();
    return words;
}

} // namespace catalogue
