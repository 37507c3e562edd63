/*
 * Replays the records in order with the font table, selected font, text alignment and SaveDC stack
 * a player would keep, and emits one item per ExtTextOutW with the state in force there. emfTokens
 * keeps each token's first occurrence.
 */
#include "EmfTexts.h"

#include <QHash>

namespace {
struct TextState
{
    EmfLogFont font;
    quint32 textAlign = 0;
};
} // namespace

QList<EmfTextItem> emfTextItems(const EmfDocument& document)
{
    QList<EmfTextItem> items;
    QHash<quint32, EmfLogFont> fonts;
    TextState state;
    QList<TextState> saved;
    for (int i = 0; i < document.records.size(); ++i) {
        const EmfRecord& r = document.records.at(i);
        switch (r.type) {
        case EmfType::ExtCreateFontIndirectW:
            fonts.insert(r.as<EmfFontParams>()->handle, r.as<EmfFontParams>()->font);
            break;
        case EmfType::DeleteObject:
            fonts.remove(r.as<EmfValueParams>()->value);
            break;
        case EmfType::SelectObject: {
            const quint32 handle = r.as<EmfValueParams>()->value;
            if (fonts.contains(handle)) {
                state.font = fonts.value(handle);
            } else if (handle >= quint32(EmfStock::OemFixedFont) &&
                       handle <= quint32(EmfStock::DefaultGuiFont) &&
                       handle != quint32(EmfStock::DefaultPalette)) {
                // A stock font in this range, skipping the palette constant inside it, resets to a
                // default LOGFONT; any other unknown handle, such as a pen or brush, leaves the
                // font as it was.
                state.font = EmfLogFont{};
            }
            break;
        }
        case EmfType::SetTextAlign:
            state.textAlign = r.as<EmfValueParams>()->value;
            break;
        case EmfType::SaveDC:
            saved.append(state);
            break;
        case EmfType::RestoreDC: {
            const auto which = qint32(r.as<EmfValueParams>()->value);
            // Negative counts back from the newest save, positive is 1-based; with three saves, -1
            // and 3 both give index 2, and the stack is cut to two entries.
            const qsizetype at = which < 0 ? saved.size() + which : qsizetype(which) - 1;
            if (at >= 0 && at < saved.size()) {
                state = saved.at(at);
                saved.resize(at);
            }
            break;
        }
        case EmfType::ExtTextOutW: {
            const EmfTextParams& text = *r.as<EmfTextParams>();
            items.append(EmfTextItem{text.text, text.reference, state.font, state.textAlign, i});
            break;
        }
        default:
            break;
        }
    }
    return items;
}

QStringList emfTokens(const EmfDocument& document)
{
    QStringList tokens;
    for (const EmfTextItem& item : emfTextItems(document)) {
        // Tokens compare upper-cased, so "~ab" and "~AB" count once.
        if (item.isToken() && !tokens.contains(item.token()))
            tokens.append(item.token());
    }
    return tokens;
}
