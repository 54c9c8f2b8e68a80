#pragma once
#include "shell/device_screen.h"

#include <utility>
#include <vector>

class EditableList;

// frmSunriseSunset: where a display zone lies, sent at every pick in one of its value lists.
class SunriseScreen : public DeviceScreen {
    Q_OBJECT
  public:
    explicit SunriseScreen(QWidget* parent = nullptr);
    ~SunriseScreen() override;

  protected:
    void afterPosition() override;
    void prepareControls() override;
    void restoreSettings() override;
    void saveSettings() override;

  private:
    // The lists in the order of their keys in data.ini.
    std::vector<std::pair<EditableList*, QString>> keyedLists() const;
    void justifyZone();
    void sendSunLocation();
    int directionIndex(EditableList* list);

    EditableList* m_zone;
    EditableList* m_latDegrees;
    EditableList* m_latMinutes;
    EditableList* m_latDirection;
    EditableList* m_longDegrees;
    EditableList* m_longMinutes;
    EditableList* m_longDirection;
    EditableList* m_indicator;
    EditableList* m_nightIntensity;
};
