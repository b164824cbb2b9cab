#pragma once

#include <QWidget>

class ComponentRegistry;

// How one bevel ring of a panel is cut: none, sunk into the surface, or raised from it.
enum class TPanelBevel { bvNone, bvLowered, bvRaised };

// A container with an outer and an inner bevel ring drawn inside its edges,
// filled with the button-face colour. It shows no caption and never takes the
// keyboard focus; the controls nested under it in a layout are placed on it.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    TPanelBevel BevelOuter() const { return bevelOuter_; }
    TPanelBevel BevelInner() const { return bevelInner_; }
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelOuter(TPanelBevel bevel);
    void SetBevelInner(TPanelBevel bevel);
    void SetBevelWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPanelBevel bevelOuter_ = TPanelBevel::bvRaised;
    TPanelBevel bevelInner_ = TPanelBevel::bvNone;
    int bevelWidth_ = 1;
};

// Adds the kind "TPanel" to the layout loader.
void RegisterTPanel(ComponentRegistry& registry);
