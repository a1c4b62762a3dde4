#pragma once
// Put beside a button: its click opens the support mail (see contact_us.hpp).

#include "platform/core/component.hpp"

namespace Tollerby::Ui {

class ContacUsButton : public engine::Component {
protected:
    void Start() override;
};

}  // namespace Tollerby::Ui
