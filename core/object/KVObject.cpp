// The object base, runtime-class records and the class registry.
#include "core/object/KVObject.h"

const KVRuntimeClass KVObject::kRuntimeClass = {"KVObject", kKVNoClassId, kKVSchemaNotStored, nullptr, nullptr};

KVObject* KVRuntimeClass::CreateObject() const
{
    return m_createObject ? m_createObject() : nullptr;
}

bool KVRuntimeClass::IsDerivedFrom(const KVRuntimeClass* base) const
{
    if (!base)
        return false;
    for (const KVRuntimeClass* rc = this; rc; rc = rc->m_baseClass) {
        if (rc == base)
            return true;
    }
    return false;
}

const KVRuntimeClass* KVObject::GetRuntimeClass() const { return &kRuntimeClass; }

uint32_t KVObject::GetClassID() const { return GetRuntimeClass()->m_classId; }

bool KVObject::UsesShortTagHeader() const
{
    return (GetRuntimeClass()->m_schema & kKVSchemaShortTagHeader) != 0;
}

void KVObject::Serialize(KVArchive&) {}

void KVObject::OnUnregisteredTag(KVArchive&, uint32_t, uint32_t) {}

bool KVObject::IsKindOf(const KVRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

void KVClassRegistry::Register(uint32_t classId, const KVRuntimeClass* runtimeClass)
{
    if (classId == kKVNoClassId || !runtimeClass)
        return;
    m_classes[classId] = runtimeClass;
}

const KVRuntimeClass* KVClassRegistry::Find(uint32_t classId) const
{
    auto found = m_classes.find(classId);
    return found == m_classes.end() ? nullptr : found->second;
}

namespace {
// Created on the first registration, deleted at exit.
std::unique_ptr<KVClassRegistry>& RegistryHolder()
{
    static std::unique_ptr<KVClassRegistry> registry;
    return registry;
}
} // namespace

KVClassRegistry& GetClassRegistry()
{
    auto& registry = RegistryHolder();
    if (!registry)
        registry = std::make_unique<KVClassRegistry>();
    return *registry;
}

void RegisterRuntimeClass(const KVRuntimeClass* runtimeClass)
{
    KVClassRegistry& registry = GetClassRegistry();
    if (runtimeClass)
        registry.Register(runtimeClass->m_classId, runtimeClass);
}

void RegisterRuntimeClassId(const KVRuntimeClass* runtimeClass, uint32_t classId)
{
    GetClassRegistry().Register(classId, runtimeClass);
}

const KVRuntimeClass* FindRuntimeClassById(uint32_t classId)
{
    const auto& registry = RegistryHolder();
    if (!registry || registry->IsEmpty() || classId == kKVNoClassId)
        return nullptr;
    return registry->Find(classId);
}
