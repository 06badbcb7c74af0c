#pragma once

#include <QString>
#include <QTextDocument>

// Qt shows a tooltip that looks like markup as rich text, and loads the images
// it names. Tooltips carrying text from files, settings or servers go through
// this, so that the text is shown as it is written.
inline QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
