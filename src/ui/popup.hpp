#pragma once
// The base of every popup: Show and Hide go through the object's AppearUi when it has one (so
// the popup animates), else they switch the object. Whether a popup is open is whether its
// object is active.

#include "ui/ui_behaviour.hpp"

namespace Tollerby::Ui {

class Popup : public UiBehaviour {
public:
    virtual void Show();
    virtual void Hide();
    bool isOpen() const;
};

}  // namespace Tollerby::Ui
