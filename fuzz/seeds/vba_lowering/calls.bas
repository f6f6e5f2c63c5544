Function Build(ByRef s As String, ParamArray rest()) As String
    ReDim Preserve buf(1 To UBound(rest) + 1) As String
    Open Environ("TEMP") & "\log.txt" For Append As #1
    Print #1, s; " "; rest(0),
    Close #1
    Mid(s, 1, 1) = UCase$(Left$(s, 1))
    If Len(s) = 0 Then Err.Raise 5, "Build", "empty"
    Set d = CreateObject("Scripting.Dictionary")
    d.Add Key:=s, Item:=rest
    Foo (s)
    Call Foo(s)
    Load UserForm1
    Unload Me
    Retry:
    If TypeOf d Is Object Then GoTo Retry
    Build = s & CStr(d.Count) & Application.Index(m, 2)(1)
    Erase buf
End Function
