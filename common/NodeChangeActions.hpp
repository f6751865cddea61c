#pragma once
// Zero-duration actions that change one property of their node when they start, so that a
// sequence can retag or reorder a node at a given point without taking time.
#include <cstdint>

#include "engine/actions/Action.hpp"

/// Sets the target's tag.
class TagChange : public zv::ActionInterval {
public:
    static TagChange* create(uint32_t tag);
    ~TagChange() override;
    void startWithTarget(zv::Node* target) override;
    /// The stored value.
    [[nodiscard]] uint32_t getFileName() const { return m_value; }
    bool init(uint32_t tag);
    [[nodiscard]] TagChange* clone() const override { return create(m_value); }
    [[nodiscard]] TagChange* reverse() const override { return create(m_value); }
    [[nodiscard]] std::string description() const override { return "TagChange"; }

private:
    TagChange() = default;
    uint32_t m_value = 0;
};

/// Sets the target's global z-order (the value as a float).
class ZorderGlobal : public zv::ActionInterval {
public:
    static ZorderGlobal* create(uint32_t z);
    ~ZorderGlobal() override;
    void startWithTarget(zv::Node* target) override;
    [[nodiscard]] uint32_t getFileName() const { return m_value; }
    bool init(uint32_t z);
    [[nodiscard]] ZorderGlobal* clone() const override { return create(m_value); }
    [[nodiscard]] ZorderGlobal* reverse() const override { return create(m_value); }
    [[nodiscard]] std::string description() const override { return "ZorderGlobal"; }

private:
    ZorderGlobal() = default;
    uint32_t m_value = 0;
};

/// Sets the target's local z-order among its siblings.
class ZorderLocal : public zv::ActionInterval {
public:
    static ZorderLocal* create(uint32_t z);
    ~ZorderLocal() override;
    void startWithTarget(zv::Node* target) override;
    [[nodiscard]] uint32_t getFileName() const { return m_value; }
    bool init(uint32_t z);
    [[nodiscard]] ZorderLocal* clone() const override { return create(m_value); }
    [[nodiscard]] ZorderLocal* reverse() const override { return create(m_value); }
    [[nodiscard]] std::string description() const override { return "ZorderLocal"; }

private:
    ZorderLocal() = default;
    uint32_t m_value = 0;
};
