/*
 * Registers one title-editor factory for each offered lettering layout, keyed by the layout's
 * screen name.
 */
#include "lettering/catalog.h"

#include "lettering/title_editor.h"

void addLetteringScreens(ScreenCatalog& catalog) {
    for (const LetteringLayout& layout : letteringLayouts()) {
        if (!layout.offered)
            continue;
        // The factory holds a pointer to the table row, so the screen's layout reference points
        // into letteringLayouts().
        const LetteringLayout* row = &layout;
        catalog.insert(QString::fromLatin1(layout.screenName),
                       [row](QWidget* parent) -> QDialog* { return new TitleEditorScreen(*row, parent); });
    }
}
