Sub Files()
    Open "out.txt" For Output As #1
    Print #1, "a"; 1, "b"
    Close #1, #2
    ReDim Preserve arr(0 To n - 1)
    Erase arr
    10 GoTo 20
20  Set d = CreateObject("Scripting.Dictionary")
    d!Key = .Value
    x = rs!Name & [a b]
    Line Input #1, s
    GoSub Work
    Call Foo(1, , b:=2)
End Sub
End If
Sub Unclosed()
    If x Then
