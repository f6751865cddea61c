#pragma once
// An action that plays a sound effect for exactly its duration: started when the action starts,
// stopped when it stops (its end, or a sequence moving past it, or its node going away).
#include <cstdint>
#include <string>

#include "engine/actions/Action.hpp"

class SoundAction : public zv::ActionInterval {
public:
    /// Plays `file` for `duration` s (looping when `loop` is non-zero); null for a bad duration.
    static SoundAction* create(const std::string& file, float duration, int loop);
    ~SoundAction() override;

    void startWithTarget(zv::Node* target) override;
    void stop() override;

    [[nodiscard]] const std::string& getFileName() const { return m_fileName; }
    /// The audio engine's id of the effect this action started (0 before it starts).
    [[nodiscard]] uint32_t getID() const { return m_soundId; }
    /// The loop flag.
    [[nodiscard]] int getIDD() const { return m_loop; }
    bool init(const std::string& file, float duration, int loop);
    [[nodiscard]] SoundAction* clone() const override;
    [[nodiscard]] SoundAction* reverse() const override;
    [[nodiscard]] std::string description() const override { return "SoundAction"; }

private:
    SoundAction() = default;

    std::string m_fileName;
    uint32_t m_soundId = 0;
    int m_loop = 0;
    bool m_playing = false;
};
