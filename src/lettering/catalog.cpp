#include "lettering/catalog.h"

#include "lettering/title_editor.h"

void addLetteringScreens(ScreenCatalog& catalog) {
    const auto editor = [](const char* screen) {
        return [screen](QWidget* parent) -> QDialog* {
            return new TitleEditorScreen(letteringLayout(QString::fromLatin1(screen)), parent);
        };
    };
    catalog.insert(QStringLiteral("frmTZ5"), editor("frmTZ5"));
}
