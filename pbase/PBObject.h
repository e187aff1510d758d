#pragma once
// The root of the camera engine's classes.

namespace pbase {

class PBObject {
public:
    PBObject() = default;
    PBObject(const PBObject&) = default;
    PBObject& operator=(const PBObject&) = default;
    virtual ~PBObject() = default;
};

}  // namespace pbase
